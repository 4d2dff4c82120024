// The one exception type of the platform layer.
#pragma once

#include <stdexcept>
#include <string>

// Raised when a store cannot be opened, read or written, a key or
// application is missing, a module or operation cannot be bound, or a
// help file cannot be read. The message names what failed and where.
class AccessError : public std::runtime_error {
public:
    explicit AccessError(const std::string& what) : std::runtime_error(what) {}
};
