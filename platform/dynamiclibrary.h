// Word database modules loaded by name and bound by export ordinal.
//
// "LXRNATW1" is the file liblxrnatw1.so, searched in the absolute
// directories of $LEXORIN_MODULE_PATH, the running program's directory
// and ../lib/lexorin beside it. Never the current directory or the system
// search path: a planted library must not be loaded.
#pragma once

#include "accesserror.h"
#include "avocab.h"

#include <cstdint>
#include <string>

class DynamicLibrary {
public:
    explicit DynamicLibrary(const char* moduleName);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The operation at the ordinal; AccessError when the slot is empty.
    AVocabProc procAddress(std::uint32_t ordinal) const;

    const std::string& moduleName() const { return name_; }
    const std::string& fileName() const { return path_; }

    // File name of a module: "LXRNATW1" gives "liblxrnatw1.so".
    static std::string moduleFileName(const char* moduleName);
    // Where the module would be loaded from; empty when it is not found.
    static std::string findModule(const char* moduleName);

private:
    std::string name_;
    std::string path_;
    void* handle_ = nullptr;
};

// One operation of one module; holds its own load of the module until it
// is destroyed.
template <class Fn>
class ProcedureAddress {
public:
    ProcedureAddress(std::uint32_t ordinal, const char* moduleName)
        : lib_(load(moduleName, ordinal)), fn_(reinterpret_cast<Fn>(lib_.procAddress(ordinal)))
    {
    }
    operator Fn() const { return fn_; }

private:
    // A module that cannot be loaded is reported with the ordinal wanted of it.
    static DynamicLibrary load(const char* moduleName, std::uint32_t ordinal)
    {
        try {
            return DynamicLibrary(moduleName);
        } catch (const AccessError& e) {
            throw AccessError(std::string(e.what()) + " Its operation at ordinal " + std::to_string(ordinal)
                              + " cannot be bound.");
        }
    }

    DynamicLibrary lib_;
    Fn fn_;
};
