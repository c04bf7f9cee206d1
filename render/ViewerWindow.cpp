#include "render/ViewerWindow.h"

#include <GL/freeglut.h>

#include "render/CapabilityRules.h"

namespace {

// The GL sizes a window's buffers when the window is first made current, and
// after that only at the first drawing after a swap: until the first swap they
// keep the size the window was opened with. A window resized before its first
// frame (by a window manager that sizes windows as they map, say) would get
// that frame drawn into the old buffers, shifted and cut, and keep it until
// the next input; so such a frame first swaps the cleared buffer, and is then
// drawn at the window's size.
void SizeBuffersBeforeFirstFrame()
{
    static bool drawnBefore = false;
    if (drawnBefore) return;
    drawnBefore = true;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] == glutGet(GLUT_INIT_WINDOW_WIDTH) && viewport[3] == glutGet(GLUT_INIT_WINDOW_HEIGHT)) return;
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

}  // namespace

int OpenViewerWindow(const char* title, int width, int height)
{
    int argc = 1;
    char name[] = "myprogram";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(50, 50);
    glutInitWindowSize(width, height);
    return glutCreateWindow(title);
}

void RegisterViewerCallbacks(const CViewerCallbacks& c)
{
    glutDisplayFunc(c.display);
    glutIdleFunc(c.idle);
    glutMotionFunc(c.motion);
    glutMouseFunc(c.mouse);
    glutKeyboardFunc(c.keyboard);
    glutSpecialFunc(c.special);
    glutReshapeFunc(c.reshape);
}

void KeepIdleWhile(bool moving, void (*idle)())
{
    glutIdleFunc(moving ? idle : nullptr);
}

void SetOrthoView(int width, int height, const CViewBox& box)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(box.left, box.right, box.bottom, box.top, box.nearPlane, box.farPlane);
    glMatrixMode(GL_MODELVIEW);
    // A fragment clamped to the far end would have the depth the buffer is
    // cleared to, which the strict test refuses; only while one shows does
    // the far end stop a step short of it. The test stays strict in every
    // frame, so coincident faces keep the first drawn.
    GLdouble farEnd = 1.0;
    if (box.uncountedBeyondFar) {
        GLint depthBits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        farEnd = FarEndShortOfClear(depthBits);
    }
    glDepthRange(0.0, farEnd);
}

void BeginViewRotation(float rotX, float rotZ)
{
    SizeBuffersBeforeFirstFrame();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glRotatef(rotX, 1.0f, 0.0f, 0.0f);
    glRotatef(0.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(rotZ, 0.0f, 0.0f, 1.0f);
}
