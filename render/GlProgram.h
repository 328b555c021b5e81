#pragma once
// Building the renderer's shader programs from GLSL text.

#include <string>

namespace rc {

// Compiles and links a vertex and a fragment shader; 0 with the driver's log in error when
// either fails.
unsigned linkProgram(const std::string& vertex, const std::string& fragment, std::string& error);

// Where a program's uniform is; -1 when the program has none of that name.
int uniformLocation(unsigned program, const char* name);

} // namespace rc
