-- What the client reads of the game's state: the game-server clock (GlobalDataManager.GetServerTime).
GlobalData = GlobalData or { serverTime = 0 }
