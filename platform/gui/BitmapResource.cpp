// Kept apart from Bitmap.cpp: only programs that load bitmaps from resources need a resource
// table of their own.
#include "platform/gui/Bitmap.h"

#include "platform/gui/PngCodec.h"
#include "platform/resources/ResourceTable.h"

CBitmap::CBitmap(int resourceId) : resourceId_(resourceId) {
    const platform::Resource* r = platform::findResource(resourceId, "PNG");
    if (!r)
        return;
    if (std::optional<Surface> image = decodePng({r->data, r->size})) {
        pixels_ = std::move(*image);
        loaded_ = true;
    }
}
