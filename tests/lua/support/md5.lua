-- MD5 of a string as 32 lower-case hexadecimal digits, in plain Lua over LuaJIT's bit library,
-- so a Lua test can recompute a digest the client made.
local bit = require("bit")
local band, bor, bxor, bnot = bit.band, bit.bor, bit.bxor, bit.bnot
local rol, tobit = bit.rol, bit.tobit

local shifts = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
                4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21}
local sines = {}
for i = 0, 63 do sines[i] = tobit(math.floor(math.abs(math.sin(i + 1)) * 2 ^ 32)) end

local function le32(n)
  return string.char(band(n, 255), band(bit.rshift(n, 8), 255), band(bit.rshift(n, 16), 255),
                     band(bit.rshift(n, 24), 255))
end

return function(message)
  local length = #message
  message = message .. "\128" .. string.rep("\0", (55 - length) % 64)
      .. le32(tobit((length * 8) % 2 ^ 32)) .. le32(tobit(math.floor(length * 8 / 2 ^ 32)))
  local a0, b0, c0, d0 = tobit(0x67452301), tobit(0xefcdab89), tobit(0x98badcfe), tobit(0x10325476)
  local m = {}
  for block = 1, #message, 64 do
    for j = 0, 15 do
      local b1, b2, b3, b4 = message:byte(block + j * 4, block + j * 4 + 3)
      m[j] = bor(b1, bit.lshift(b2, 8), bit.lshift(b3, 16), bit.lshift(b4, 24))
    end
    local a, b, c, d = a0, b0, c0, d0
    for i = 0, 63 do
      local f, g
      if i < 16 then
        f, g = bor(band(b, c), band(bnot(b), d)), i
      elseif i < 32 then
        f, g = bor(band(d, b), band(bnot(d), c)), (5 * i + 1) % 16
      elseif i < 48 then
        f, g = bxor(b, c, d), (3 * i + 5) % 16
      else
        f, g = bxor(c, bor(b, bnot(d))), (7 * i) % 16
      end
      f = tobit(f + a + sines[i] + m[g])
      a, d, c = d, c, b
      b = tobit(b + rol(f, shifts[i + 1]))
    end
    a0, b0, c0, d0 = tobit(a0 + a), tobit(b0 + b), tobit(c0 + c), tobit(d0 + d)
  end
  local digest = (le32(a0) .. le32(b0) .. le32(c0) .. le32(d0)):gsub(".", function(ch)
    return string.format("%02x", ch:byte())
  end)
  return digest
end
