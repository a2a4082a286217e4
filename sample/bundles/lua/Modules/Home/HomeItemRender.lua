-- One row of the home screen's list: the list makes one instance per drawn row and hands it
-- the row's object once, then a data item each time the row is re-targeted while scrolling.
HomeItemRender = {}
HomeItemRender.__index = HomeItemRender

function HomeItemRender.new(option)
  return setmetatable({ option = option, shown = 0 }, HomeItemRender)
end

function HomeItemRender.setObj(self, obj)
  self.view = obj:GetComponent("CBaseRender")
end

function HomeItemRender.setData(self, data)
  self.data = data
  self.shown = self.shown + 1
  self.view.DefultLabel = data.name
end

function HomeItemRender.release(self)
  self.view = nil
end
