-- Scripts reach no native code: no package.loadlib, no C module loaders or search path, no ffi
-- by require or as a global. Lua modules still load through the script reader, and the
-- bundled cjson still loads from package.preload.
local check = require("support.check")

check.equal("package.loadlib", package.loadlib, nil)
check.equal("package.cpath is empty", package.cpath, "")
check.equal("no ffi global", rawget(_G, "ffi"), nil)
check.equal("ffi is not loaded", package.loaded.ffi, nil)
check.equal("ffi has no preload", package.preload.ffi, nil)
check.raises("require('ffi')", function() return require("ffi") end, "module 'ffi' not found")
check.raises("a C module by name", function() return require("socket.core") end, "module 'socket.core' not found")
check.equal("two loaders: preload and the script reader", #package.loaders, 2)

check.truthy("cjson still loads", require("cjson").encode({1}) == "[1]")
check.truthy("a Lua module still loads", require("support.check") == check)
