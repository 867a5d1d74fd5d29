#pragma once

// Finding and starting the Windows system-information tool through the registry. Plain Win32,
// so that it builds and is tested with the cross compiler alone.

#include <windows.h>

#include <functional>
#include <string>

// Reads one registry value as text. True when the key could be opened and the value read;
// then a text value gives its text, a 32-bit number its decimal digits, and any other type
// leaves result as it was. False clears result.
bool GetKeyValue(HKEY root, const std::string &keyPath, const std::string &valueName, std::string &result);

// Starts the program at path in a normal window with the focus, without waiting for it.
bool StartProgram(const std::string &path);

// Looks the tool up (the full path first, then the folder that should hold MSINFO32.EXE) and
// starts it. False when it was not found or could not be started; the caller tells the
// candidate.
bool StartSysInfo(const std::function<bool(const std::string &)> &start = StartProgram);
