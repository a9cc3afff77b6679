// OES_framebuffer_object's names for WebGL's core ones (the emulation has only these). Binding
// framebuffer 0 binds the phone's display surface.
//
// The frame loop binds framebuffer 0 just before its update and unbinds the renderbuffer just
// after its draw (and nothing else calls these by their OES names): there the frame's own work
// begins and ends, which runtime/core.js times.
#include "platform/gles.h"
#include "platform/web/device.h"

#include <emscripten.h>

EM_JS(void, web_work_begins, (), { Module["quorvane"].markBegin(); });
EM_JS(void, web_work_ends, (), { Module["quorvane"].markDrawn(); });

extern "C" void glBindFramebufferOES(GLenum, GLuint framebuffer) {
    if (framebuffer == 0) web_work_begins();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer == 0 ? web::DeviceFramebuffer() : framebuffer);
}

extern "C" void glBindRenderbufferOES(GLenum, GLuint renderbuffer) {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (renderbuffer == 0) web_work_ends();
}
