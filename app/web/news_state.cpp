/*
 * Keeps one shared NewsState, built when newsState() is first called.
 */
#include "web/news_state.h"

namespace zv::web {

NewsState& newsState() {
    static NewsState state;
    return state;
}

void resetNewsStateForTests() { newsState() = NewsState{}; }

}  // namespace zv::web
