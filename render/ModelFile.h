#pragma once
// Reading a model file (glTF 2.0 binary; anything else the importer reads works too) into a
// ModelData. The only file that uses Assimp.
//
// glTF's frame is right-handed with +X to the model's left; the game's is left-handed with +X
// to the right: the reader mirrors every position, normal, rotation and triangle across X, so
// that a model exported facing +Z faces +Z in the game, with its right hand on the right.
// A material whose name starts with "Paint" takes the object's tint; one with an emissive
// colour glows in it.

#include "render/ModelData.h"

#include <filesystem>
#include <string>

namespace rc {

// False with a one-line reason (the file, what is wrong) when the file cannot be read or
// holds no triangles; out is left empty then.
bool readModelFile(const std::filesystem::path& file, ModelData& out, std::string& error);

} // namespace rc
