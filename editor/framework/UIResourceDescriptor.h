#pragma once
// Which description resources an editor reads: the range [first, last] is parsed at the preload
// without being applied, then `ui` is applied. The name is kept for the record only; resources
// are found by identifier.
#include <string>

struct UIResourceDescriptor {
    int m_nFirstResourceId = -1;
    int m_nUIResourceId = -1;
    int m_nLastResourceId = -1;
    std::string m_strName;
};
