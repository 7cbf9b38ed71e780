/*
 * The engine's interface as a C program sees it. Compiled as C, so the build fails when the header
 * stops being plain C; the checks run from test_values.cpp.
 */
#include <stddef.h>
#include <string.h>

#include "zvcore.h"

static int32_t ignoreReply(OleString reply) {
    FreeOleString(reply);
    return 0;
}

/* Sets and reads back values through the exports alone; 0 when every step gave what it should. */
int zvInterfaceRoundTripFromC(void) {
    char name[16];
    int16_t love = 7;
    SetBotsName("Zuva");
    if (GetBotsNameLength() != 4) return 1;
    GetBotsName(name);
    if (strcmp(name, "Zuva") != 0) return 2;
    SetLoveValue(&love);
    SetOutMessageCallback(ignoreReply);
    SetOutMessageCallback(NULL);
    FreeOleString(NULL);
    LoadTrivials("", 2);
    return 0;
}
