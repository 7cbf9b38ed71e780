// The exports that set and read the fifteen default replies, in the order the engine keeps them:
// the ten for statements, then the five for questions.
#pragma once

#include <utility>
#include <vector>

#include "zvcore.h"

namespace zvtest {

using TextSetter = void (*)(const char*);
using TextGetter = void (*)(char*);

inline const std::vector<std::pair<TextSetter, TextGetter>>& defaultReplyExports() {
    static const std::vector<std::pair<TextSetter, TextGetter>> exports = {
        {SetDefaultReply1, GetDefaultReply1},   {SetDefaultReply2, GetDefaultReply2},
        {SetDefaultReply3, GetDefaultReply3},   {SetDefaultReply4, GetDefaultReply4},
        {SetDefaultReply5, GetDefaultReply5},   {SetDefaultReply6, GetDefaultReply6},
        {SetDefaultReply7, GetDefaultReply7},   {SetDefaultReply8, GetDefaultReply8},
        {SetDefaultReply9, GetDefaultReply9},   {SetDefaultReply10, GetDefaultReply10},
        {SetDefaultQReply1, GetDefaultQReply1}, {SetDefaultQReply2, GetDefaultQReply2},
        {SetDefaultQReply3, GetDefaultQReply3}, {SetDefaultQReply4, GetDefaultQReply4},
        {SetDefaultQReply5, GetDefaultQReply5},
    };
    return exports;
}

}  // namespace zvtest
