// Runs the registry reader and the tool lookup under Windows (or Wine) for the test script.
// Takes a list of commands, each printing one or more lines:
//   value KEY VALUE   "found TEXT" or "missing TEXT" (KEY under HKEY_LOCAL_MACHINE)
//   start             each start tried, then "started" or "unavailable"
//   readonly KEY      "read-only" once everyone may only read KEY
// Unprintable characters are written as \xNN, so that a stray NUL shows. Without commands it
// does nothing, so that it can also stand in for the tool that is started.
#include "SysInfoRegistry.h"

#include <aclapi.h>

#include <cstdio>
#include <string>

namespace {

std::string shown(const std::string &text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

void value(const std::string &key, const std::string &name)
{
    std::string result = "untouched";
    const bool found = GetKeyValue(HKEY_LOCAL_MACHINE, key, name, result);
    std::printf("%s %s\n", found ? "found" : "missing", shown(result).c_str());
}

void start()
{
    const bool started = StartSysInfo([](const std::string &path) {
        const bool ok = StartProgram(path);
        std::printf("tried %s %s\n", shown(path).c_str(), ok ? "ok" : "failed");
        return ok;
    });
    std::printf("%s\n", started ? "started" : "unavailable");
}

void readOnly(const std::string &key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, READ_CONTROL | WRITE_DAC, &handle) != ERROR_SUCCESS) {
        std::printf("not locked\n");
        return;
    }
    EXPLICIT_ACCESSA everyone = {};
    everyone.grfAccessPermissions = KEY_READ;
    everyone.grfAccessMode = SET_ACCESS;
    everyone.grfInheritance = NO_INHERITANCE;
    everyone.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    everyone.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    everyone.Trustee.ptstrName = const_cast<char *>("EVERYONE");
    PACL acl = nullptr;
    DWORD rc = SetEntriesInAclA(1, &everyone, nullptr, &acl);
    if (rc == ERROR_SUCCESS)
        rc = SetSecurityInfo(handle, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                             nullptr, nullptr, acl, nullptr);
    LocalFree(acl);
    RegCloseKey(handle);
    // Proof that the key now refuses more than reading, so the reader's own request is what counts.
    const bool writeRefused = RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &handle)
                              == ERROR_ACCESS_DENIED;
    if (!writeRefused && handle)
        RegCloseKey(handle);
    std::printf("%s\n", rc == ERROR_SUCCESS && writeRefused ? "read-only" : "not locked");
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc;) {
        const std::string command = argv[i];
        const int left = argc - i - 1;
        if (command == "value" && left >= 2) {
            value(argv[i + 1], argv[i + 2]);
            i += 3;
        } else if (command == "start") {
            start();
            i += 1;
        } else if (command == "readonly" && left >= 1) {
            readOnly(argv[i + 1]);
            i += 2;
        } else {
            std::fprintf(stderr, "unknown command: %s\n", argv[i]);
            return 2;
        }
    }
    return 0;
}
