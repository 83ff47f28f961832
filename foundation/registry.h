// Read-only access to registry settings of installed development environments. This system has no
// registry: the default reader takes the keys from the file "registry.ini" in the settings folder
// (AppDataFolder), where each section names a key as "ROOT\Key\Path" and each entry is a string value:
//
//     [HKEY_CURRENT_USER\Software\Maker\IDE\22.0]
//     RootDir=C:\Program Files\IDE\22.0
//     @=the key's default value
//
// Keys and value names are compared without regard to ASCII case, as in the registry. Tests and hosts
// may install their own reader.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tav {

enum class TRegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// "HKEY_CURRENT_USER" and so on.
const char *RegistryRootName(TRegistryRoot root) noexcept;

class IRegistryReader {
public:
    virtual ~IRegistryReader() = default;
    virtual bool KeyExists(TRegistryRoot root, std::string_view key) const = 0;
    // False when the key or the value is missing; `value` is then left alone.
    virtual bool ReadString(TRegistryRoot root, std::string_view key, std::string_view name,
                            std::string &value) const = 0;
};

// Keys held in the ini form described above. A key exists when a section names it or a key below it.
// Sections whose root is not one of the HKEY_ names (or HKCU, HKLM, HKCR, HKU, HKCC) are ignored.
class TIniRegistry : public IRegistryReader {
public:
    TIniRegistry() = default;
    // Reads the file (any encoding that DecodeText recognises); a missing or unreadable file gives an
    // empty registry.
    static std::unique_ptr<TIniRegistry> FromFile(const std::string &fileName);
    static std::unique_ptr<TIniRegistry> FromText(std::string_view text);

    bool KeyExists(TRegistryRoot root, std::string_view key) const override;
    bool ReadString(TRegistryRoot root, std::string_view key, std::string_view name,
                    std::string &value) const override;

private:
    using TValues = std::map<std::string, std::string, std::less<>>; // upper-cased name -> value
    // Upper-cased "ROOT\KEY\PATH" -> values.
    std::map<std::string, TValues, std::less<>> FKeys;
};

// The reader that ReadRegistryString and RegistryKeyExists use. Until one is installed, the default
// reader is loaded from AppDataFolder + "registry.ini" at first use. Installing nullptr brings back the
// default (loaded again at the next use).
void SetRegistryReader(std::shared_ptr<const IRegistryReader> reader);
std::shared_ptr<const IRegistryReader> GetRegistryReader();

// The string value `name` of `key` under `root`; "" when the key or the value is missing. An empty
// name reads the key's default value.
std::string ReadRegistryString(TRegistryRoot root, std::string_view key, std::string_view name);
bool RegistryKeyExists(TRegistryRoot root, std::string_view key);

} // namespace tav
