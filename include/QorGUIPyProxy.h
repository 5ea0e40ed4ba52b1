#pragma once
// Host interface of the QorGUIPyProxy library: the entry points through which
// the game client starts, feeds and stops the script bridge to its GUI.

#if defined(_WIN32)
#if defined(QORGUIPYPROXY_EXPORTS)
#define QORGUIPYPROXY_API __declspec(dllexport)
#else
#define QORGUIPYPROXY_API __declspec(dllimport)
#endif
#else
#define QORGUIPYPROXY_API __attribute__((visibility("default")))
#endif

class CQorWnd;

// Call order: start Python; InitGlobalPyWindowMoudle; InitIOHook; Init;
// SetRootWnd; then any of the window and diagnostic calls; Finit; end Python.
class QORGUIPYPROXY_API PyInintMoudleClass {
public:
    PyInintMoudleClass& operator=(const PyInintMoudleClass&);

    static int InitGlobalPyWindowMoudle();
    static int InitIOHook();
    static void Init();
    static void SetRootWnd(CQorWnd* pRootWnd);
    static void RegisterProxyWnd(CQorWnd* pWnd);
    static void UnRegisterProxyWnd(unsigned int nWndID);
    static CQorWnd* GetQorWndByPyWndID(unsigned int nWndID);
    static void CheckWindowInfo();
    static void PrintWndNum();
    static void Finit();

private:
    static bool bInit;
};

class QORGUIPYPROXY_API CQorGUIPyProxy {
public:
    CQorGUIPyProxy();
    CQorGUIPyProxy& operator=(const CQorGUIPyProxy&);
};

extern QORGUIPYPROXY_API int nQorGUIPyProxy;

QORGUIPYPROXY_API int fnQorGUIPyProxy(void);
