/*
 * Renders scene depth as seen from the sun and lets lit shaders compare against it. The order in a
 * frame is begin, the caller's depth drawing, end, then useForLighting for each program that reads
 * the map. If the framebuffer cannot be built, ready() is false and the shader reports full sun.
 */
#include "render/ShadowPass.h"

#include "render/GlProgram.h"

#include <epoxy/gl.h>

namespace rc {

// Points outside the map count as lit. The bias grows as the surface turns from the sun, from
// 0.0015 face on to 0.004 edge on, to stop self-shadowing. Four comparisons are averaged, so one
// blocked sample of four gives 0.75.
const char* const kShadowGlsl = R"(
uniform sampler2DShadow uShadow;
uniform int uShadows;
uniform float uTexel;
float inSunlight(vec4 lightClip, vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = lightClip.xyz / lightClip.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = max(0.004 * (1.0 - dot(n, -uSunDir)), 0.0015);
    float s = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            s += texture(uShadow, vec3(p.xy + vec2(x, y) * uTexel, p.z - bias));
    return s * 0.25;
}
)";

ShadowPass::ShadowPass(int size) : size_(size) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // sampler2DShadow needs compare mode: a lookup returns 1 where the point is no deeper than the
    // stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Without a map the scene shader lights everything; the game still plays.
        glDeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
    }
}

ShadowPass::~ShadowPass() {
    if (fbo_ != 0) {
        glDeleteFramebuffers(1, &fbo_);
    }
    glDeleteTextures(1, &texture_);
}

Mat4 ShadowPass::lightViewProjection(Vec3 focus, Vec3 lightDirection, float halfExtent) {
    Vec3 dir = lightDirection.normalized();
    // For a half extent of 35 the light sits 70 back and sees to 140, which puts the focus near
    // the middle of the depth range.
    float distanceBack = halfExtent * 2;
    // A nearly vertical light is parallel to the usual up vector, which would leave the rotation
    // undefined.
    Quat rot = Quat::lookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    return Mat4::orthographic(halfExtent, halfExtent, 0.1f, distanceBack * 2) *
           Mat4::view(focus - dir * distanceBack, rot);
}

void ShadowPass::begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowPass::end() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowPass::useForLighting(unsigned program, int unit) const {
    glUniform1i(uniformLocation(program, "uShadows"), ready() ? 1 : 0);
    glUniform1f(uniformLocation(program, "uTexel"), 1.0f / static_cast<float>(size_));
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(uniformLocation(program, "uShadow"), unit);
}

} // namespace rc
