/*
 * Sends three lines, the last of them empty, to a small loaded memory and prints the replies for
 * reading; their wording is not compared, so only a turn that fails to return shows.
 */
#include <gtest/gtest.h>

#include "reply_road.h"
#include "reply_test_support.h"

namespace {

using namespace replytest;

class ReplyRoadTest : public ReplyTest {};

TEST_F(ReplyRoadTest, Smoke) {
    LoadMemory(memoryOf({"Cats are lovely pets.", "Dogs bark at night.", "The rain is wet today.", "Music makes me happy.", "end"}).c_str());
    setNumber(ChangeMinimumRelevance, 1);
    setNumber(ChangeSameWordValue, 10);
    setNumber(ChangeRelatedWordValue, 5);
    std::string r = reply("do dogs bark");
    printf("[%s]\n", r.c_str());
    r = reply("tell me about rain");
    printf("[%s]\n", r.c_str());
    r = reply("");
    printf("[%s]\n", r.c_str());
}

}  // namespace
