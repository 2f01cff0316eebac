#pragma once
// The handle of the module the platform layer is linked into, as the loader handed it to the
// module's entry (an HINSTANCE on Windows). Kept as void* so no platform header leaks out.
namespace platform {

// Null until setModuleInstance was called; the resource backend then asks the system which
// module holds its own code.
void* moduleInstance();

// Called once by the module's entry, on the loader's thread, before any other code of ours runs.
void setModuleInstance(void* instance);

} // namespace platform
