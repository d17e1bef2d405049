#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace app {

// The load statistic of one model unit.
struct dataBean {
    std::string name;   // the OBJ file
    float size = 0;     // KiB of OBJ text
    float loadtime = 0; // milliseconds from the start of the mesh build to the built meshes

    void Init(std::string mname, float msize, float mloadtime);
};

// The load statistics of the product being assembled, made on first use.
class LoadModelLogTool : public engine::Component {
  public:
    static LoadModelLogTool* Instance();

    std::string modelname;
    std::string totaltime;
    std::vector<dataBean> modelmesh;
    std::vector<dataBean> modelpic;
    std::vector<dataBean> modelmeshtrans;

    void CleanData();
    // The statistics are kept for the developer to read; nothing is written out.
    void WriteLog() {}
};

} // namespace app
