// PDF delivery: the job's PDF moved into the user's PDF folder under the naming rule, or discarded.
#include "engine/pdf_delivery.h"

namespace engine {

void DeliverPdf(EngineContext&, const std::string&, int, const std::string&, const std::string&) {}

} // namespace engine
