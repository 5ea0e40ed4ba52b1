#pragma once

// "_qorscript": the native half of the shipped script framework. The
// framework's event functions and its two factories stay written in Python;
// where this module is there, each is wrapped in an object that does what
// the Python definition does without a Python frame, for as long as that
// definition is untouched and nothing traces. Without it, the framework runs
// its Python definitions as they stand.
//
// Call after Py_Initialize and before the framework is first imported. With
// QORHOST_PURE_SCRIPTS=1 in the environment it makes no module.
void InitScriptNativeModule();
