// OpenGL ES 1.1 (common profile) as the game uses it, on desktop OpenGL's compatibility
// profile. The fixed-function calls, client arrays and enums of ES 1.1 are shared with desktop
// OpenGL; this header adds the ES-only names, which the desktop libGL also exports.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#ifndef GL_FRAMEBUFFER_OES
#define GL_FRAMEBUFFER_OES 0x8D40
#endif
#ifndef GL_RENDERBUFFER_OES
#define GL_RENDERBUFFER_OES 0x8D41
#endif
#ifndef GL_COLOR_ATTACHMENT0_OES
#define GL_COLOR_ATTACHMENT0_OES 0x8CE0
#endif
#ifndef GL_FRAMEBUFFER_COMPLETE_OES
#define GL_FRAMEBUFFER_COMPLETE_OES 0x8CD5
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Single-precision forms of the common profile.
void glOrthof(GLfloat left, GLfloat right, GLfloat bottom, GLfloat top, GLfloat zNear, GLfloat zFar);
void glFrustumf(GLfloat left, GLfloat right, GLfloat bottom, GLfloat top, GLfloat zNear, GLfloat zFar);

// OES_framebuffer_object. Binding framebuffer 0 binds the phone's display surface.
void glBindFramebufferOES(GLenum target, GLuint framebuffer);
void glBindRenderbufferOES(GLenum target, GLuint renderbuffer);

#ifdef __cplusplus
}
#endif
