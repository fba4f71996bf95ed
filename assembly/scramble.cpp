#include "assembly/scramble.h"

namespace tucngu::assembly {

std::vector<std::string> ScrambleTags(Byte n, RandomSource& random)
{
    random.reseedFromClock();
    // tag[k] for k = 1..n; compared as texts, as the tiles hold them.
    std::vector<std::string> tag(static_cast<std::size_t>(n.value()) + 1);
    // An int counter: the 8-bit one of the window would overflow after tile 255.
    for (int k = 1; k <= n; ++k) {
        tag[k] = std::to_string(random.draw(n));
        // After every redraw the comparison starts again just below tile k, so the number ends up
        // different from all earlier ones: a draw among the unused numbers, each equally likely.
        int m = k;
        while (m != 1) {
            if (tag[k] == tag[m - 1]) {
                tag[k] = std::to_string(random.draw(n));
                m = k;
            } else {
                --m;
            }
        }
    }
    tag.erase(tag.begin());
    return tag;
}

}  // namespace tucngu::assembly
