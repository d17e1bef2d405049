#include "editing/ProductsInfo.h"

#include "editing/ProductsController.h"

namespace app {

void ProductsInfo::OnDestroy() {
    if (ProductsController* controller = ProductsController::Instance())
        controller->RemoveProduct(transform());
}

} // namespace app
