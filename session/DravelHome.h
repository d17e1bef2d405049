#pragma once

namespace app::DravelHome {

// Names the session shares with the server and the usage records.
struct Config {
    // The section entry that turns a product into an spu.
    static constexpr const char* SKUBASE = "sku_base";

    // The kinds of design editing a usage record tells.
    static constexpr const char* RECORD_SCHEME_EDIT_TYPE_AR = "ar";
    static constexpr const char* RECORD_SCHEME_EDIT_TYPE_TEMPLATE = "template";
    static constexpr const char* RECORD_SCHEME_EDIT_TYPE_REALSCENE = "realscene";

    // Usage record tags.
    static constexpr const char* RECORD_REALPHOTOS_NEWADDPRO = "quennet.lumora.realPhotos.newAddPro";
    static constexpr const char* RECORD_REALPHOTOS_VISIT = "quennet.lumora.realPhotos.visit";
    static constexpr const char* RECORD_REALPHOTOS_CANCEL = "quennet.lumora.realPhotos.cancel";
    static constexpr const char* RECORD_DESIGNPRO_VISIT = "quennet.lumora.designPro.visit";
    static constexpr const char* RECORD_DESIGNPRO_CANCEL = "quennet.lumora.designPro.cancel";
};

} // namespace app::DravelHome
