#pragma once
// Shared records and the export macro of the QorGUI library.

#if defined(_WIN32)
#if defined(QORGUI_BUILD)
#define QORGUI_API __declspec(dllexport)
#else
#define QORGUI_API __declspec(dllimport)
#endif
#else
#define QORGUI_API __attribute__((visibility("default")))
#endif

#include <cstdint>

#include "QorCommon/TPos.h"

struct tagRECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

using TPos = QorCommon::TPos<int>;

class CQorWnd;

struct CTRL_MSG {
    CQorWnd* pSender;
    uint32_t nParam1;
    uint32_t nParam2;
    uint32_t nParam3;
};

// Selects which text of a window a colour belongs to. Passed by value as
// one 32-bit argument: nFirst in the low half, nSecond in the high half.
struct TEXT_COLOR_SEL {
    int16_t nFirst;
    int16_t nSecond;
};
static_assert(sizeof(TEXT_COLOR_SEL) == 4, "selector travels as 32 bits");

inline uint32_t PackSel(TEXT_COLOR_SEL s) {
    return uint32_t(uint16_t(s.nFirst)) | (uint32_t(uint16_t(s.nSecond)) << 16);
}

enum EMsgFx : int {
    MSGFX_NONE = 0,
    MSGFX_SHOW = 1,
    MSGFX_HIDE = 2,
    MSGFX_CLICK = 3,
    MSGFX_MOUSEON = 4,
};

struct WND_IMAGE_LIST;
struct TreeNode;
