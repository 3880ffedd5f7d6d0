// Internal calls of Object, Component, Behaviour, MonoBehaviour, GameObject,
// ScriptableObject and Coroutine.
#pragma once

void RegisterObjectBindings();
