#pragma once
// The light of the 3D scene in one place: the sun (its direction and colour), the ambient
// light from the sky above and the ground below, the sky's colours, and the distance fog that
// fades far things into the colour of the horizon. Every shader that draws lit or fogged
// things takes kSceneLightGlsl, so the city, its models, its particles and its sky agree.

#include "platform/core/Math.h"
#include "platform/ui/Color.h"

namespace rc {

struct SceneLight {
    Vec3 sunDirection;   // the way the sunlight travels (downwards), unit length
    Color sun;           // its colour and strength on a surface facing it
    Color skyAmbient;    // light from the sky on surfaces facing up
    Color groundAmbient; // light bounced off the ground on surfaces facing down
    Color zenith;        // the sky straight up
    Color horizon;       // the sky at the horizon, and the colour of the fog
    float fogDensity;    // per metre: a thing d metres away is 1 - exp(-(d * density)^2) fog
};

// The city's afternoon.
SceneLight daylight();

// GLSL, placed after the #version line. Uniforms: uSunDir, uSunColor, uSkyAmbient,
// uGroundAmbient, uFogColor, uFogDensity, uEye. Functions:
//   vec3 sunlit(vec3 albedo, vec3 normal, float inLight)  lit by the sky, the ground and,
//                                                         as far as inLight (0..1), the sun
//   float fogAmount(vec3 world)                           0 at the eye .. 1 far away
//   vec3 fogged(vec3 colour, vec3 world)                  the colour seen through the fog
extern const char* const kSceneLightGlsl;

// Sets those uniforms on the program in use.
void setSceneLight(unsigned program, const SceneLight& light, Vec3 eye);

} // namespace rc
