// The layer's own GLSL programs (the fixed-function stand-ins, the present
// and copy passes): compiled and linked in one step, or made from the binary
// the user's program cache keeps for the same sources (ProgramCache.h).
#pragma once

#include <string>

// A vertex stage that covers the viewport with one triangle of three
// vertices without attributes (draw 3 vertices with any vertex array).
extern const char kCoverViewportVertexSource[];

// The linked program, or 0 with the driver's log on standard error, naming
// `what`, when a stage does not compile or the program does not link.
unsigned LinkGlslProgram(const std::string& vertexSource, const std::string& fragmentSource,
                         const char* what);
