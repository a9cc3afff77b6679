// OES_framebuffer_object's names for WebGL's core ones (the emulation has only these). Binding
// framebuffer 0 binds the phone's display surface.
#include "platform/gles.h"
#include "platform/web/device.h"

extern "C" void glBindFramebufferOES(GLenum, GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer == 0 ? web::DeviceFramebuffer() : framebuffer);
}

extern "C" void glBindRenderbufferOES(GLenum, GLuint renderbuffer) {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
}
