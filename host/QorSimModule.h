#pragma once
// The built-in module "qorsim": the host plays the GUI's part for scripts
// and tests — making host windows, raising events, reading the log.

class CQorWnd;

void InitQorSimModule(CQorWnd* root);

// After Finit: the GUI takes its handlers back and deletes every window.
void ShutDownGui();
