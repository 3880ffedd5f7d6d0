// Enters the callback records of the object model's own classes (GameObject,
// Component, Transform, Behaviour, EditorExtension and the three manager
// bases); the engine's class registration list calls it.
#pragma once

void RegisterObjectModelClasses();
