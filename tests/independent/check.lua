-- Runs inside Ardour's headless Lua session tool (ardour7-lua). Arguments:
--   phase session_dir format module_path listen_seconds require_sound min_peak max_peak expect_name
-- phase "create" builds, renders, checks presets and saves the session; phase "reload" loads it
-- again in a fresh process (luasession does not tear down cleanly after a reload in-process).
-- format is "VST3", "VST2" or "SELFTEST" (Ardour's own synth, to prove the harness hears sound).
-- Prints "KV key value" lines and ends with "RESULT PASS" or "RESULT FAIL <why>".
io.stdout:setvbuf ("no")

local phase, session_dir, format, module_path = arg[1], arg[2], arg[3], arg[4]
local listen_us = math.floor (tonumber (arg[5]) * 1e6)
local require_sound = arg[6] == "1"
local min_peak, max_peak = tonumber (arg[7]), tonumber (arg[8])
local expect_name = arg[9] or ""
local wanted_file = session_dir .. "/wanted-values.txt"
local SNAPSHOT = "check"
local TRACK = "Synth"
local failures = {}

local function kv (k, v) print ("KV " .. k .. " " .. tostring (v)) end
local function fail (why) failures[#failures + 1] = why; print ("FAIL " .. why) end
local function finish ()
	if #failures == 0 then print ("RESULT PASS") else print ("RESULT FAIL " .. table.concat (failures, "; ")) end
end

local function find_info ()
	for p in ARDOUR.LuaAPI.list_plugins ():iter () do
		local t = ARDOUR.PluginType.name (p.type)
		if format == "SELFTEST" then
			if p.name == module_path then return p end
		elseif t == format and p.path == module_path then
			return p
		end
	end
	return nil
end

-- The instrument, the processors around it, and the plug-in object, on the named track.
local function find_chain (s)
	local tr = s:route_by_name (TRACK)
	if tr:isnil () then return nil end
	local chain = {}
	for i = 0, 64 do
		local p = tr:nth_processor (i)
		if p:isnil () then break end
		chain[#chain + 1] = p
	end
	local gen, inst, catcher
	for idx, p in ipairs (chain) do
		local n = p:display_name ()
		if n == "Kesmar Check Note Generator" then gen = idx
		elseif n == "Kesmar Check Peak Catcher" then catcher = idx
		elseif not p:to_insert ():isnil () and inst == nil then inst = idx end
	end
	return tr, chain, gen, inst, catcher
end

local function listen (catcher_proc, label)
	local m = catcher_proc:to_insert ():plugin (0):to_luaproc ():shmem ():to_float (0):array ()
	m[1] = 0; m[2] = 0; m[3] = 0
	ARDOUR.LuaAPI.usleep (listen_us)
	local peak, bad, frames = m[1], m[2], m[3]
	local db = peak > 0 and 20 * math.log (peak, 10) or -math.huge
	kv (label .. "_peak", string.format ("%.6g", peak))
	kv (label .. "_peak_dbfs", string.format ("%.1f", db))
	kv (label .. "_nonfinite_samples", bad)
	kv (label .. "_frames", frames)
	if frames <= 0 then fail (label .. ": the plug-in chain processed no audio") end
	if bad > 0 then fail (label .. ": " .. bad .. " non-finite output samples") end
	if peak > max_peak then fail (label .. string.format (": peak %.6g above %g", peak, max_peak)) end
	if require_sound and peak < min_peak then fail (label .. string.format (": peak %.6g below %g (silent)", peak, min_peak)) end
end

-- Control inputs worth changing for the state checks (not the host-facing bypass).
local function settable_params (plug)
	local out = {}
	local which = 0
	for i = 0, plug:parameter_count () - 1 do
		if plug:parameter_is_control (i) then
			if plug:parameter_is_input (i) then
				local _, t = plug:get_parameter_descriptor (i, ARDOUR.ParameterDescriptor ())
				local d = t[2]
				if not d.label:lower ():find ("bypass") then
					out[#out + 1] = { which = which, id = i, d = d }
				end
			end
			which = which + 1
		end
	end
	return out
end

-- A value clearly different from the current one, on the parameter's own grid.
-- The far end of the range from the current value. An end is a legal value of every parameter,
-- stepped ones included: a VST3 host keeps the value it sent, not the step the plug-in snaps to.
local function other_value (d, cur)
	local lo, hi = d.lower, d.upper
	if hi <= lo then return nil end
	return (cur > 0.5 * (lo + hi)) and lo or hi
end

local function get_param (ins, which)
	local v = ARDOUR.LuaAPI.get_plugin_insert_param (ins, which, false)
	return v
end

local function close_enough (a, b, d) return math.abs (a - b) <= 1e-3 * math.max (1, d.upper - d.lower) end

local function run ()
	if not AudioEngine:set_backend ("None (Dummy)", "", "") then return fail ("no dummy audio backend") end
	if AudioEngine:start (false) ~= 0 then return fail ("the dummy audio engine did not start") end
	local s = create_session (session_dir, SNAPSHOT, 48000)
	if not s then return fail ("could not create a session in " .. session_dir) end
	kv ("sample_rate", s:nominal_sample_rate ())
	kv ("block_size", s:get_block_size ())

	local info = find_info ()
	if not info then return fail ("Ardour's plug-in scan did not list " .. module_path .. " as " .. format) end
	kv ("scan_name", info.name)
	kv ("scan_maker", info.creator)
	kv ("scan_unique_id", info.unique_id)
	kv ("scan_category", info.category)
	kv ("scan_is_instrument", info:is_instrument ())
	kv ("scan_midi_inputs", info.n_inputs:n_midi ())
	kv ("scan_audio_outputs", info.n_outputs:n_audio ())
	if not info:is_instrument () then fail ("not reported as an instrument") end
	if info.n_inputs:n_midi () < 1 then fail ("no MIDI input") end
	if info.n_outputs:n_audio () < 1 then fail ("no audio output") end

	local tl = s:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
	                             true, info, nil, nil, 1, TRACK, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	if tl:size () ~= 1 then return fail ("could not add a MIDI track with the plug-in") end
	local tr, chain, _, inst = find_chain (s)
	if not inst then return fail ("the plug-in was not instantiated on the track") end
	local ins = chain[inst]:to_insert ()
	local plug = ins:plugin (0)
	kv ("name", plug:name ())
	kv ("maker", plug:maker ())
	kv ("label", plug:label ())
	kv ("parameter_count", plug:parameter_count ())
	if expect_name ~= "" and format ~= "SELFTEST" and plug:name () ~= expect_name then
		fail ("name '" .. plug:name () .. "', expected '" .. expect_name .. "'")
	end
	if plug:maker () == "" then fail ("empty maker") end
	for i = 0, plug:parameter_count () - 1 do
		if not plug:parameter_is_control (i) then goto next_param end
		local _, t = plug:get_parameter_descriptor (i, ARDOUR.ParameterDescriptor ())
		local d = t[2]
		kv ("param", string.format ("%d '%s' in=%s lo=%g hi=%g default=%g toggled=%s integer=%s",
		    i, d.label, tostring (plug:parameter_is_input (i)), d.lower, d.upper, d.normal, tostring (d.toggled), tostring (d.integer_step)))
		if d.label == "" then fail ("parameter " .. i .. " has no name") end
		if not (d.lower <= d.normal and d.normal <= d.upper) then fail ("parameter " .. i .. " default outside its range") end
		::next_param::
	end

	-- Note source before the instrument, peak catcher after it.
	local gen = ARDOUR.LuaAPI.new_luaproc (s, "Kesmar Check Note Generator")
	local cat = ARDOUR.LuaAPI.new_luaproc (s, "Kesmar Check Peak Catcher")
	if gen:isnil () or cat:isnil () then return fail ("helper Lua processors not found") end
	-- Indices count the processors a user sees, of which the instrument is the first.
	tr:add_processor_by_index (gen, 0, nil, true)
	tr:add_processor_by_index (cat, 2, nil, true)
	local _, chain2, g, i2, c = find_chain (s)
	-- The catcher must sit ahead of the fader so the level is the plug-in's own.
	if not (g and c and g < i2 and i2 < c and chain2[c + 1]:display_name () == "Fader") then
		return fail ("could not place the note source before and the peak catcher after the plug-in")
	end
	listen (chain2[c], "render")

	-- State: a preset round trip (the plug-in's own state chunk), then a session save and reload.
	local params = settable_params (plug)
	kv ("settable_parameters", #params)
	local wanted = {}
	if #params == 0 then
		kv ("state_check", "skipped: no settable parameters")
	elseif os.getenv ("KESMAR_PRESET_CHECK") == "0" then
		for _, p in ipairs (params) do
			local v = other_value (p.d, get_param (ins, p.which))
			if v then ARDOUR.LuaAPI.set_plugin_insert_param (ins, p.which, v) end
		end
		ARDOUR.LuaAPI.usleep (200000)
		for _, p in ipairs (params) do wanted[p.which] = get_param (ins, p.which) end
		kv ("preset_check", "skipped: the session reload checks the state")
	else
		for _, p in ipairs (params) do
			local v = other_value (p.d, get_param (ins, p.which))
			if v then ARDOUR.LuaAPI.set_plugin_insert_param (ins, p.which, v) end
		end
		ARDOUR.LuaAPI.usleep (200000)
		for _, p in ipairs (params) do wanted[p.which] = get_param (ins, p.which) end
		local pr = plug:save_preset ("kesmar-check")
		if pr == "" then fail ("preset save failed") else
			ARDOUR.LuaAPI.reset_processor_to_default (chain[inst])
			ARDOUR.LuaAPI.usleep (200000)
			local moved = 0
			for _, p in ipairs (params) do
				if not close_enough (get_param (ins, p.which), wanted[p.which], p.d) then moved = moved + 1 end
			end
			kv ("preset_reset_moved", moved)
			-- Otherwise the round trip below would pass without the preset doing anything.
			if moved == 0 then fail ("resetting to defaults changed no parameter") end
			local rec = plug:preset_by_label ("kesmar-check")
			if not rec or not plug:load_preset (rec) then fail ("preset load failed") end
			ARDOUR.LuaAPI.usleep (200000)
			local bad = 0
			for _, p in ipairs (params) do
				if not close_enough (get_param (ins, p.which), wanted[p.which], p.d) then bad = bad + 1 end
			end
			kv ("preset_mismatches", bad)
			if bad > 0 then fail (bad .. " parameters differ after a preset round trip") end
			plug:remove_preset ("kesmar-check")
		end
	end

	local f = io.open (wanted_file, "w")
	for _, p in ipairs (params) do f:write (string.format ("%d %.9g %.9g\n", p.which, wanted[p.which], p.d.upper - p.d.lower)) end
	f:close ()
	if s:save_state ("", false, false, false, false, false) ~= 0 then return fail ("session save failed") end
	kv ("saved_name", plug:name ())
	close_session ()
end

local function reload ()
	if not AudioEngine:set_backend ("None (Dummy)", "", "") then return fail ("no dummy audio backend") end
	if AudioEngine:start (false) ~= 0 then return fail ("the dummy audio engine did not start") end
	local s = load_session (session_dir, SNAPSHOT)
	if not s then return fail ("session reload failed") end
	local _, chain3, g3, i3, c3 = find_chain (s)
	if not (g3 and i3 and c3) then return fail ("the plug-in chain did not come back after reload") end
	local plug3 = chain3[i3]:to_insert ():plugin (0)
	kv ("reload_name", plug3:name ())
	if expect_name ~= "" and format ~= "SELFTEST" and plug3:name () ~= expect_name then
		fail ("after reload the plug-in is '" .. plug3:name () .. "', expected '" .. expect_name .. "'")
	end
	local bad, n = 0, 0
	for line in io.lines (wanted_file) do
		local which, want, span = line:match ("^(%S+) (%S+) (%S+)$")
		local got = get_param (chain3[i3]:to_insert (), tonumber (which))
		n = n + 1
		if not close_enough (got, tonumber (want), { lower = 0, upper = tonumber (span) }) then
			bad = bad + 1
			kv ("reload_mismatch", string.format ("parameter %s: wanted %.9g, got %.9g", which, tonumber (want), got))
		end
	end
	kv ("reload_checked_parameters", n)
	kv ("reload_mismatches", bad)
	if bad > 0 then fail (bad .. " parameters differ after session reload") end
	listen (chain3[c3], "reload")
end

local ok, err = pcall (phase == "reload" and reload or run)
if not ok then fail ("script error: " .. tostring (err)) end
finish ()
