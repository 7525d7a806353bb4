// The state the property pages share within the process.
#include "driverui/page_state.h"

namespace lumo {

PageState& pageState() {
    static PageState state;
    return state;
}

} // namespace lumo
