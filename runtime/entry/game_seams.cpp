/*
 * Empties the slots one by one, so that code testing a slot finds nothing to call. A slot added to
 * the header needs a line here as well, or its function would survive a Reset.
 */
#include "runtime/entry/game_seams.h"

namespace kova {

void GameSeams::Reset() {
  luaVersion = {};
  disposeObject = {};
  doDispatcher = {};
  doBackPress = {};
  doNetClose = {};
  initEngine = {};
  destroyLuaEngine = {};
  markMainThread = {};
  disposeGlobalData = {};
  setSendLoseDic = {};
  stopSendLoseToServer = {};
  showLoadingCenterText = {};
  showLoadingProgress = {};
  firstFontBundle = {};
  disposeFirstRes = {};
  destroySdkInterface = {};
  destroyKovaConnection = {};
  destroyUpdateManager = {};
  destroySystemAlert = {};
  destroyApkLoading = {};
  initModelRuntime = {};
  releaseModelRuntime = {};
  addDebuggerWindow = {};
}

}  // namespace kova
