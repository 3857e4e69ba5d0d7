#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace guide {

// An open registry key; closed when the owner goes.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
};

class Registry {
public:
    virtual ~Registry() = default;

    // Opens a key under HKEY_CLASSES_ROOT with the given access mask, or gives nothing when
    // the key is absent or the access is refused.
    virtual std::unique_ptr<RegistryKey> OpenClassesRootKey(const std::u16string& subKey,
                                                            std::uint32_t access) = 0;
};

}  // namespace guide
