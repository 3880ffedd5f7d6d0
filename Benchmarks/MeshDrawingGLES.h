// What the mesh drawing benchmarks share: a program that draws its vertices
// through the MVP matrix in one colour (the "_Color" uniform), and the class
// registration that lets them make engine meshes.
#pragma once

#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Support/FastPropertyName.h"

// The mode AwakeFromLoad gets for objects made at run time.
constexpr int kAwakeFromCode = 4;

inline const char* const kSolidColorProgram = "!!GLES3"
                                              "#ifdef VERTEX\n"
                                              "#version 300 es\n"
                                              "in highp vec4 _glesVertex;\n"
                                              "uniform highp mat4 glstate_matrix_mvp;\n"
                                              "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                              "#endif\n"
                                              "#ifdef FRAGMENT\n"
                                              "#version 300 es\n"
                                              "precision mediump float;\n"
                                              "uniform vec4 _Color;\n"
                                              "out vec4 color;\n"
                                              "void main() { color = _Color; }\n"
                                              "#endif\n";

inline void RegisterMeshDrawingClasses()
{
    ExecuteStaticInitializations();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<Mesh>();
    Object::RunClassRegistration();
    InitializePropertyNames();
}
