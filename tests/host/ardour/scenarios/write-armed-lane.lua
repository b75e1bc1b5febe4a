-- write-armed-lane: the plug-in's "Automation = Write" mode records Rider Gain into Ardour's lane.
-- In Write mode the plug-in reports its applied gain as Rider Gain changes, inside a begin/end
-- gesture, on threads of Ardour's own: Ardour's automation write crashes on any other. A user who
-- wants those written into the session arms Ardour's Rider Gain lane (Touch, Write or Latch) and
-- rolls. Each lane state is a case in its own process and session.
-- Steps: stereo track fed by the generator; the gain range widened to +-12 dB, so that the ride
-- follows the generator's swell instead of resting at a range end; lane armed; transport rolling;
-- Automation = Write for 4 s; transport stopped; Automation = Off; session saved.
-- PASS, lane in Write: the lane follows the ride: after the ride's first point no more than a tenth
-- of the points fall back to the lane's old value, and the last point lies within 0.02 (normalised)
-- of Rider Gain as the transport stops.
-- PASS, lane in Touch or Latch: Ardour survives; nothing more. Headless, only Ardour's user interface
-- starts a touch pass (its Lua session tool has no way to), so Ardour's own fader writes its old value
-- between the ride's points there whatever the plug-in does: these two cases check for crashes only.
-- cases: touch write latch
-- timeout: 60
local kit = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "../lib/kit.lua")

local LANE_STATES = {
  touch = ARDOUR.AutoState.Touch, write = ARDOUR.AutoState.Write, latch = ARDOUR.AutoState.Latch,
}
local AUTOMATION_OFF, AUTOMATION_WRITE = 0, 0.5 -- the plug-in's choice Off / Write / Read, normalised
local SAME = 1e-6 -- two lane values closer than this are the same value

kit.main(function()
  local state = assert(LANE_STATES[kit.phase], "unknown case " .. kit.phase)
  kit.new_session()
  local vox = kit.new_track("Vox", 2, true)
  kit.feed_generator(vox)
  local proc = kit.insert_plugin(vox)
  kit.set(proc, "Range Min", 0) -- -12 dB
  kit.set(proc, "Range Max", 1) -- +12 dB

  local _, rider_gain = kit.param(proc, "Rider Gain")
  local lane = proc:to_insert():to_automatable():automation_control(
    Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, rider_gain), false)
  local old_value = kit.get(proc, "Rider Gain")
  kit.step("Rider Gain lane set to " .. kit.phase)
  lane:set_automation_state(state)

  kit.step("roll the transport")
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  sleep(0.5)
  kit.step("Automation = Write, transport rolling for 4 s")
  kit.set(proc, "Automation", AUTOMATION_WRITE)
  sleep(4)
  local gain_at_stop = kit.get(proc, "Rider Gain")
  kit.step("stop the transport")
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  sleep(1)
  kit.step("Automation = Off")
  kit.set(proc, "Automation", AUTOMATION_OFF)
  sleep(0.5)

  local values = {}
  for ev in lane:alist():events():iter() do values[#values + 1] = ev.value end
  kit.save()

  local low, high = math.huge, -math.huge
  for _, v in ipairs(values) do low, high = math.min(low, v), math.max(high, v) end
  local figure = string.format("%d points written, Rider Gain %.3f .. %.3f (normalised)", #values, low, high)
  if state ~= ARDOUR.AutoState.Write then return kit.pass("no crash; " .. figure) end

  -- The ride's first point is the first that leaves the old value; what follows is the pass.
  local first = nil
  for i, v in ipairs(values) do
    if math.abs(v - old_value) > SAME then first = i break end
  end
  if first == nil then return kit.fail("no crash, but the lane holds no ride: " .. figure) end
  local after, fallbacks = 0, 0
  for i = first + 1, #values do
    after = after + 1
    if math.abs(values[i] - old_value) <= SAME then fallbacks = fallbacks + 1 end
  end
  local last = values[#values]
  figure = string.format("%s; %d of %d points after the first fall back to %.3f; last point %.3f, Rider Gain %.3f at the stop",
    figure, fallbacks, after, old_value, last, gain_at_stop)
  if fallbacks * 10 > after then return kit.fail("the lane falls back to its old value: " .. figure) end
  if math.abs(last - gain_at_stop) > 0.02 then return kit.fail("the lane ends away from the ride: " .. figure) end
  kit.pass(figure)
end)
