-- The scripts' configuration store: configurations by name, each a table the client may read
-- and fill (the tween components' "CfgTween"), and initConfig, which the generated
-- configuration files call when they run.
ConfigMgr = { configs = {} }

-- The named configuration, made empty on first use, so writers always find a table.
function ConfigMgr.getConfig(name)
  local config = ConfigMgr.configs[name]
  if config == nil then
    config = {}
    ConfigMgr.configs[name] = config
  end
  return config
end

function ConfigMgr.initConfig(name, config)
  ConfigMgr.configs[name] = config
end
