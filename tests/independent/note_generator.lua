ardour { ["type"] = "dsp", name = "Kesmar Check Note Generator", category = "Utility",
         description = [[Plays A3 (MIDI 57, velocity 100) for a quarter second every half second; passes other MIDI through.]] }

function dsp_ioconfig () return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } } end

local t, period, gate = 0, 24000, 12000

function dsp_init (rate)
	period = math.floor (rate / 2)
	gate = math.floor (rate / 4)
end

function dsp_run (_, _, n_samples)
	local cnt = 1
	for _, e in ipairs (midiin) do midiout[cnt] = e; cnt = cnt + 1 end
	for i = 0, n_samples - 1 do
		local ph = (t + i) % period
		if ph == 0 then midiout[cnt] = { time = i + 1, data = { 0x90, 57, 100 } }; cnt = cnt + 1 end
		if ph == gate then midiout[cnt] = { time = i + 1, data = { 0x80, 57, 0 } }; cnt = cnt + 1 end
	end
	t = t + n_samples
end
