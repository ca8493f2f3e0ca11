// What every benchmark starts from: a fresh engine in the 768 x 1024 design space, silent.
#pragma once
#include "engine/director.h"
#include "engine/log.h"
#include "platform/headless/headless.h"

inline void freshEngine() {
    ve::setLogSink(nullptr);
    ve::headless::resetEngine();
    ve::Director::instance().setDesignSize(768, 1024, ve::DesignFit::ExactFit);
}
