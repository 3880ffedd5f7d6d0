/*
 * Keeps one process-wide record of the framebuffer that serves as the screen, in file-level state
 * without any locking. CreateScreenSurface fills the record with objects built at the size last
 * accepted by SetHeadlessScreenSize, while SetShellScreenSurface fills it with objects made
 * elsewhere. DestroyScreenSurface empties the record in both cases but deletes GL objects only
 * when they were created here. Creating and deleting need the GL context that owns the objects to
 * be current.
 */
#include "Platform/EGLContext/ScreenSurfaceGLES.h"

#include <GLES3/gl3.h>

#include <cstdio>

#include "Runtime/Core/LogMessage.h"

namespace
{
ScreenSurfaceGLES g_Screen;
int g_Width = kDefaultScreenWidth;
int g_Height = kDefaultScreenHeight;

GLuint MakeRenderbuffer(GLenum format, int width, int height)
{
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return renderbuffer;
}
}  // namespace

// An accepted size leaves an existing screen as it is; CreateScreenSurface reads it when it next
// builds one.
void SetHeadlessScreenSize(int width, int height)
{
    if (width < 1 || height < 1)
    {
        char message[128];
        std::snprintf(message, sizeof(message), "The screen size %dx%d is refused; it stays %dx%d.", width, height,
                      g_Width, g_Height);
        LogError(message);
        return;
    }
    g_Width = width;
    g_Height = height;
}

bool CreateScreenSurface()
{
    // A shell-owned screen counts as existing too, so nothing is built over it.
    if (g_Screen.framebuffer != 0)
        return true;
    ScreenSurfaceGLES screen;
    screen.width = g_Width;
    screen.height = g_Height;
    screen.colorRenderbuffer = MakeRenderbuffer(GL_RGBA8, screen.width, screen.height);
    screen.depthRenderbuffer = MakeRenderbuffer(GL_DEPTH24_STENCIL8, screen.width, screen.height);
    glGenFramebuffers(1, &screen.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screen.colorRenderbuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screen.depthRenderbuffer);
    // The depth-stencil format packs both parts into one renderbuffer, so the same name is
    // attached twice.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screen.depthRenderbuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        char message[128];
        std::snprintf(message, sizeof(message), "The headless screen framebuffer is incomplete (status 0x%X).",
                      static_cast<unsigned>(status));
        LogError(message);
        // DestroyScreenSurface works only on g_Screen, so the incomplete set is recorded first to
        // get its three objects deleted.
        g_Screen = screen;
        DestroyScreenSurface();
        return false;
    }
    g_Screen = screen;
    return true;
}

void DestroyScreenSurface()
{
    // Shell-owned objects are only forgotten here, because deleting their names would take them
    // from their owner.
    if (g_Screen.framebuffer == 0 || g_Screen.shellOwned)
    {
        g_Screen = ScreenSurfaceGLES();
        return;
    }
    glDeleteFramebuffers(1, &g_Screen.framebuffer);
    glDeleteRenderbuffers(1, &g_Screen.colorRenderbuffer);
    glDeleteRenderbuffers(1, &g_Screen.depthRenderbuffer);
    g_Screen = ScreenSurfaceGLES();
}

const ScreenSurfaceGLES& GetScreenSurface() { return g_Screen; }

void SetShellScreenSurface(uint32_t framebuffer, uint32_t colorRenderbuffer, int width, int height)
{
    g_Screen = ScreenSurfaceGLES();
    if (framebuffer == 0)
        return;
    g_Screen.framebuffer = framebuffer;
    g_Screen.colorRenderbuffer = colorRenderbuffer;
    g_Screen.width = width;
    g_Screen.height = height;
    g_Screen.shellOwned = true;
}
