// The object model's share of engine start-up and shutdown, in the engine's
// order. Engine start-up calls the stages between its own steps; a test
// program that runs engine objects without the rest of the engine registers
// its classes and calls StartObjectModel.
#pragma once

// Enters the callback records of the object model's own classes (GameObject,
// Component, Transform, Behaviour, EditorExtension and the three manager
// bases); the engine's class registration list calls it.
void RegisterObjectModelClasses();

// Runs every class's registration, builds the derivation table and the
// per-class message registry, and binds the manager-context slots.
void StartObjectModelClasses();
// The module callback registry: on first use it registers the built-in
// modules, then every create callback runs.
void StartObjectModelModules();
// Every class's post-initialise callback, then the message-handler tables.
void StartObjectModelGraphics();
// Every class's clean-up callback, then the modules' release callbacks.
void StopObjectModel();

// All stages, with the class initialise callbacks between the modules and
// the graphics stage; for programs that start no other engine service.
void StartObjectModel();
