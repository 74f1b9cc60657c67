'use strict';
// The HELIXOR design page: a form over the program's inputs (from the
// server's schema), runs on the server, the answer, tables, plots and the
// blade drawing from RESULT.JSON, comparisons and sweeps.

// ---- RESULT.JSON keys ------------------------------------------------------
// Every key the page reads, in one place: a rename of the file's keys is an
// edit of this table only.
const K = {
  finalDesign: 'final_design', geometry: 'geometry', performance: 'performance',
  staticCondition: 'static_condition', stations: 'stations', constraints: 'constraints',
  designVariables: 'design_variables', payoff: 'payoff', fullThrottle: 'full_throttle_performance',
  rows: 'rows', notes: 'notes', messages: 'messages', outcome: 'outcome', inputs: 'inputs',
  title: 'title', exitStatus: 'exit_status', optimiser: 'optimiser',
  // geometry
  blades: 'blades', diameter: 'diameter_in', pitch: 'pitch_in', efficiency: 'efficiency',
  // performance
  velocity: 'velocity_mph', propellerRpm: 'propeller_rpm', engineRpm: 'engine_rpm',
  // static condition
  thrust: 'thrust_lb',
  // payoff
  payoffValue: 'value', payoffLabel: 'label',
  // full-throttle table and its rows
  topSpeed: 'top_speed_mph', speed: 'speed_mph', drag: 'drag_lb', advanceRatio: 'advance_ratio',
  idealEfficiency: 'ideal_efficiency', climb: 'climb_ft_per_min',
  powerRequired: 'hp_required', powerAvailable: 'hp_available',
  // stations
  fraction: 'fraction_of_radius', radius: 'radius_in', chord: 'chord_in', chordAngle: 'chord_angle_deg',
};
// The top-level blocks and final-design blocks this page shows in its own
// way; any other block is shown as it is, under its own name.
const SHOWN_TOP = new Set(['format', 'version', 'program_version', 'exit_status', 'exit_meaning',
  'outcome', 'input_errors', 'messages', 'title', 'date', 'time', 'inputs', 'initial_design',
  'final_design', 'optimiser', 'model_evaluations', 'notes', 'files', 'elapsed_s']);
const SHOWN_FINAL = new Set([K.geometry, K.performance, K.staticCondition, K.stations,
  K.constraints, K.designVariables, K.payoff, K.fullThrottle]);

// ---- Units -------------------------------------------------------------------
// The figures are shown in the unit system of the run. The program writes
// US units today; another system plugs in here (a converter per unit).
const UNITS = { system: 'US', convert: (value /*, unit */) => value };

// ---- Server ------------------------------------------------------------------
const TOKEN = new URLSearchParams(location.hash.slice(1)).get('token') || '';
async function api(path, options = {}) {
  const headers = Object.assign({ 'X-Helixor-Token': TOKEN }, options.headers || {});
  const response = await fetch(path, Object.assign({}, options, { headers }));
  let body = null;
  try { body = await response.json(); } catch (e) { body = null; }
  if (!response.ok) throw new Error((body && body.error) || `${response.status} ${response.statusText}`);
  return body;
}
function fileUrl(id, name) { return `/api/runs/${id}/files/${name}?token=${encodeURIComponent(TOKEN)}`; }
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Submits one INPUT and waits for the run to end; returns its status.
async function runInput(input) {
  let submitted;
  for (;;) {
    try { submitted = await api('/api/runs', { method: 'POST', body: JSON.stringify({ input }),
      headers: { 'Content-Type': 'application/json' } }); break; }
    catch (e) { if (!/busy/.test(e.message)) throw e; await sleep(1000); }
  }
  for (let wait = 20; ; wait = Math.min(wait * 2, 250)) {
    const status = await api(`/api/runs/${submitted.id}`);
    if (status.state !== 'queued' && status.state !== 'running') return status;
    await sleep(wait);
  }
}

// ---- Small helpers -----------------------------------------------------------
const $ = (id) => document.getElementById(id);
function el(tag, attrs = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) {
    if (k === 'class') e.className = v; else if (k === 'text') e.textContent = v; else e.setAttribute(k, v);
  }
  for (const c of children) e.append(c);
  return e;
}
function get(object, ...keys) {
  let o = object;
  for (const k of keys) { if (o == null) return undefined; o = o[k]; }
  return o;
}
function fmt(value, digits = 1, unit = '') {
  if (value === null || value === undefined) return '—';
  if (typeof value !== 'number') return String(value);
  return UNITS.convert(value, unit).toFixed(digits);
}
function cell(value) {
  if (value === null || value === undefined) return '—';
  if (typeof value === 'number') return Number.isInteger(value) ? String(value) : value.toPrecision(6);
  if (typeof value === 'object') return JSON.stringify(value);
  return String(value);
}
// A table of rows (objects), its columns the keys of the rows.
function objectTable(rows) {
  const columns = [];
  for (const r of rows) for (const k of Object.keys(r)) if (!columns.includes(k)) columns.push(k);
  const table = el('table');
  table.append(el('tr', {}, ...columns.map((c) => el('th', { text: c }))));
  for (const r of rows) {
    table.append(el('tr', {}, ...columns.map((c) => el('td', {
      class: typeof r[c] === 'number' ? '' : 'text', text: cell(r[c]) }))));
  }
  return table;
}
// Any block of RESULT.JSON, by its shape: key/value pairs, a table of
// objects, a list, or a value.
function blockView(title, value) {
  const box = el('div', { class: 'block', 'data-block': title });
  box.append(el('h3', { text: title.replace(/_/g, ' ') }));
  if (Array.isArray(value)) {
    if (value.length && typeof value[0] === 'object' && value[0] !== null) box.append(objectTable(value));
    else box.append(el('pre', { text: value.map(cell).join('\n') }));
  } else if (value && typeof value === 'object') {
    const table = el('table');
    const nested = [];
    for (const [k, v] of Object.entries(value)) {
      if (v && typeof v === 'object') { nested.push([k, v]); continue; }
      table.append(el('tr', {}, el('th', { class: 'text', text: k }), el('td', { text: cell(v) })));
    }
    box.append(table);
    for (const [k, v] of nested) box.append(blockView(`${title} / ${k}`, v));
  } else {
    box.append(el('p', { text: cell(value) }));
  }
  return box;
}

// ---- The form ----------------------------------------------------------------
let schema = null;
const inputsByName = new Map();
function defaultText(input) {
  const d = input.default;
  if (Array.isArray(d)) return d.length ? d.join(' ') : 'none';
  if (typeof d === 'boolean') return d ? '.T.' : '.F.';
  return String(d);
}
function buildForm() {
  const form = $('form');
  form.textContent = '';
  for (const group of schema.groups) {
    const fieldset = el('fieldset', { 'data-group': group.name }, el('legend', { text: group.name }));
    for (const input of group.inputs) {
      inputsByName.set(input.name, Object.assign({ group: group.name }, input));
      const id = `field-${input.name}`;
      let control;
      if (input.type === 'logical') {
        control = el('select', { id, name: input.name },
          el('option', { value: '', text: `(default ${defaultText(input)})` }),
          el('option', { value: '.T.', text: '.T.' }), el('option', { value: '.F.', text: '.F.' }));
      } else {
        control = el('input', { id, name: input.name, type: 'text', placeholder: defaultText(input) });
      }
      const range = input.range
        ? ` · range ${input.range.lower} to ${input.range.upper} ${input.range.unit}`.trimEnd() : '';
      const firstLine = input.definition.split('\n')[0];
      const meta = el('div', { class: 'meta',
        text: `default ${defaultText(input)}${range}${input.list ? ` · up to ${input.max_values} values` : ''}` });
      const more = el('details', {}, el('summary', { text: firstLine }), el('pre', { text: input.definition }));
      fieldset.append(el('div', { class: 'field', id: `row-${input.name}`, 'data-input': input.name },
        el('label', { for: id, class: 'name', text: input.name }), control, meta, more,
        el('div', { class: 'field-error', id: `error-${input.name}` })));
    }
    form.append(fieldset);
  }
  const sweep = $('sweep-input');
  for (const input of inputsByName.values()) {
    if (!input.list && (input.type === 'real' || input.type === 'integer')) {
      sweep.append(el('option', { value: input.name, text: input.name }));
    }
  }
  sweep.value = 'DIAMHI';
  sweep.onchange = suggestSweep;
  suggestSweep();
}
function suggestSweep() {
  const input = inputsByName.get($('sweep-input').value);
  const value = Number(fieldValue(input.name) || input.default) || 1;
  $('sweep-from').value = (value * 0.8).toPrecision(3);
  $('sweep-to').value = (value * 1.2).toPrecision(3);
}
function fieldValue(name) { const f = $(`field-${name}`); return f ? f.value.trim() : ''; }
function clearForm() {
  for (const name of inputsByName.keys()) $(`field-${name}`).value = '';
  $('extra-lines').value = '';
}

// Reads an INPUT text into the form: the title, then NAME= values records
// (a ! starts a comment; group names and EOF are the program's own).
function loadInput(text) {
  clearForm();
  const lines = text.replace(/\r/g, '').split('\n');
  $('title').value = (lines[0] || '').slice(0, 80);
  const extra = [];
  const groups = new Set(schema.groups.map((g) => g.name));
  for (const raw of lines.slice(1)) {
    const line = raw.replace(/!.*$/, '').trim();
    if (!line) continue;
    const word = line.toUpperCase();
    if (groups.has(word)) continue;
    if (word === 'EOF' || word === 'RUN') break;
    const parts = line.split(/([A-Za-z][A-Za-z0-9]*)\s*=/);
    if (parts[0].trim() !== '') { extra.push(raw); continue; }
    for (let i = 1; i < parts.length; i += 2) {
      const name = parts[i].toUpperCase();
      const value = parts[i + 1].trim().replace(/,/g, ' ').replace(/\s+/g, ' ');
      if (inputsByName.has(name)) $(`field-${name}`).value = inputsByName.get(name).type === 'logical'
        ? (/^\.?T/i.test(value) ? '.T.' : '.F.') : value;
      else extra.push(`${name}= ${value}`);
    }
  }
  $('extra-lines').value = extra.join('\n');
  $('extra-lines-box').open = extra.length > 0;
  loaded = formValues();
}
// The values given on the form, by input name, and those of the INPUT last
// loaded: a run is labelled with what was changed since.
let loaded = {};
function formValues() {
  const values = {};
  for (const name of inputsByName.keys()) if (fieldValue(name) !== '') values[name] = fieldValue(name);
  return values;
}
function changesLabel() {
  const now = formValues();
  const names = new Set([...Object.keys(now), ...Object.keys(loaded)]);
  const changed = [...names].filter((n) => now[n] !== loaded[n]).map((n) => `${n}=${now[n] ?? 'default'}`);
  return changed.length ? changed.join(' ') : 'as loaded';
}
// The form as an INPUT: the title, each group with the inputs given, EOF.
function formInput(overrides = {}) {
  const out = [$('title').value.trim() || 'DESIGN FROM THE WEB PAGE'];
  for (const group of schema.groups) {
    const given = [];
    for (const input of group.inputs) {
      const value = input.name in overrides ? String(overrides[input.name]) : fieldValue(input.name);
      if (value !== '') given.push(`${input.name}= ${value}`);
    }
    if (given.length) out.push(group.name, ...given);
  }
  const extra = $('extra-lines').value.trim();
  if (extra) out.push(extra);
  out.push('EOF');
  return out.join('\n') + '\n';
}

// ---- Progress ----------------------------------------------------------------
let busy = 0;
let progressTimer = null;
function startProgress(text) {
  busy++;
  const start = performance.now();
  $('progress').hidden = false;
  const update = () => { $('progress-text').textContent = `${text()} ${((performance.now() - start) / 1000).toFixed(1)} s`; };
  update();
  clearInterval(progressTimer);
  progressTimer = setInterval(update, 100);
}
function endProgress() {
  if (--busy > 0) return;
  clearInterval(progressTimer);
  $('progress').hidden = true;
}

// ---- The session's runs ------------------------------------------------------
const session = [];  // {n, id, label, status, result, shown}
const COLORS = ['#1f77b4', '#d62728', '#2ca02c', '#9467bd', '#ff7f0e', '#17becf', '#8c564b', '#e377c2'];

async function run() {
  for (const e of document.querySelectorAll('.field-error')) e.textContent = '';
  for (const e of document.querySelectorAll('.field.has-error')) e.classList.remove('has-error');
  $('message').hidden = true;
  $('run').disabled = true;
  startProgress(() => 'Running…');
  try {
    const status = await runInput(formInput());
    const n = session.length + 1;
    const entry = { n, id: status.id, status, result: status.result, shown: true,
      label: `#${n} ${$('title').value.trim().slice(0, 24)}… ${changesLabel()}` };
    session.push(entry);
    showRun(entry);
    showSession();
  } catch (e) {
    showMessage(`The run could not be made: ${e.message}`);
  } finally {
    $('run').disabled = false;
    endProgress();
  }
}
function showMessage(text) { $('message').textContent = text; $('message').hidden = false; }

// ---- One run -----------------------------------------------------------------
let current = null;
function showRun(entry) {
  current = entry;
  const { status, result } = entry;
  const answer = $('answer');
  answer.textContent = '';
  answer.hidden = false;
  if (status.state !== 'done' || !result) {
    showMessage(status.error || `The run ended with status ${status.exit_status} and no RESULT.JSON.`);
  }
  // Input errors next to their fields, in the program's words.
  const general = [];
  for (const error of status.input_errors || []) {
    const box = error.input && $(`error-${error.input}`);
    if (box) {
      box.textContent += (box.textContent ? '\n' : '') + error.message;
      $(`row-${error.input}`).classList.add('has-error');
    } else general.push(error.message);
  }
  const firstError = document.querySelector('.field.has-error');
  if (firstError) firstError.scrollIntoView({ block: 'center' });
  if (result && (result[K.messages] || []).length) general.push(...result[K.messages]);
  if (general.length) showMessage(general.join('\n'));

  const final = result && result[K.finalDesign];
  answer.append(el('h2', { text: `Answer: run ${entry.label}` }));
  if (final) {
    const g = final[K.geometry] || {}, p = final[K.performance] || {}, st = final[K.staticCondition] || {};
    const ft = final[K.fullThrottle] || {};
    const figures = [
      ['diameter', 'Diameter, in', g[K.diameter], 2], ['pitch', 'Pitch, in', g[K.pitch], 2],
      ['rpm', 'Propeller rpm', p[K.propellerRpm], 0], ['engine-rpm', 'Engine rpm', p[K.engineRpm], 0],
      ['blades', 'Blades', g[K.blades], 0], ['speed', 'Speed, mph', p[K.velocity], 1],
      ['efficiency', 'Efficiency', g[K.efficiency], 3],
      ['static-rpm', 'Static rpm (propeller)', st[K.propellerRpm], 0],
      ['static-thrust', 'Static thrust, lb', st[K.thrust], 1],
      ['top-speed', 'Top speed, mph', ft[K.topSpeed], 1],
      ['merit', `Merit ${get(final, K.payoff, K.payoffLabel) || ''}`, get(final, K.payoff, K.payoffValue), 4],
    ];
    const grid = el('div', { class: 'answer-grid' });
    for (const [key, label, value, digits] of figures) {
      const figure = el('div', { class: 'figure', id: `answer-${key}` },
        el('div', { class: 'label', text: label }), el('div', { class: 'value', text: fmt(value, digits) }));
      if (typeof value === 'number') figure.dataset.value = String(value);
      grid.append(figure);
    }
    answer.append(grid);
  }
  if (result) {
    answer.append(el('p', { class: 'hint', text: `Outcome: ${result[K.outcome]}; exit status ${result[K.exitStatus]}` +
      (result[K.optimiser] ? `; optimiser ${result[K.optimiser].meaning}` : '') }));
    const notes = result[K.notes] || [];
    // Each note is one object (its kind, its whole text, the input it is about).
    const noteText = (n) => (typeof n === 'string' ? n : `${n.kind === 'warning' ? 'WARNING' : 'NOTE'}: ${n.text}`);
    if (notes.length) answer.append(el('div', { class: 'notes', id: 'answer-notes', text: notes.map(noteText).join('\n') }));
  }
  const links = el('p', { class: 'downloads' }, 'Files: ');
  for (const name of status.files || []) links.append(el('a', { href: fileUrl(status.id, name), download: name, text: name }));
  answer.append(links);
  showDetails(entry);
  drawPlots();
}

async function showDetails(entry) {
  const details = $('details');
  details.textContent = '';
  const result = entry.result;
  const final = result && result[K.finalDesign];
  if (!result) { details.hidden = true; return; }
  details.hidden = false;
  const report = el('pre', { class: 'report', id: 'report', text: 'loading OUTPUT…' });
  details.append(el('h2', { text: 'Report' }), el('details', {}, el('summary', { text: 'OUTPUT' }), report));
  fetch(fileUrl(entry.id, 'OUTPUT')).then((r) => r.text()).then((t) => { report.textContent = t; });
  if (final) {
    if (final[K.designVariables] && final[K.designVariables].length) details.append(blockView('design variables', final[K.designVariables]));
    if (final[K.constraints]) details.append(blockView('constraint table', final[K.constraints]));
    if (final[K.staticCondition]) details.append(blockView('static condition', final[K.staticCondition]));
    const ft = final[K.fullThrottle];
    if (ft) {
      const summary = Object.fromEntries(Object.entries(ft).filter(([k]) => k !== K.rows));
      const box = blockView('full-throttle performance', summary);
      box.id = 'full-throttle';
      box.append(objectTable(ft[K.rows] || []));
      details.append(box);
    }
    if (final[K.stations]) details.append(blockView('blade stations', final[K.stations]));
    for (const [k, v] of Object.entries(final)) if (!SHOWN_FINAL.has(k) && v !== null) details.append(blockView(k, v));
  }
  for (const [k, v] of Object.entries(result)) if (!SHOWN_TOP.has(k) && v !== null) details.append(blockView(k, v));
}

// ---- Plots -------------------------------------------------------------------
// A line plot in SVG: series of [x, y] points (nulls break a curve),
// optional horizontal bands, axes with rounded ticks.
function niceTicks(lo, hi, count = 5) {
  if (!(hi > lo)) { hi = lo + 1; lo -= 1; }
  const step0 = (hi - lo) / count;
  const mag = 10 ** Math.floor(Math.log10(step0));
  const step = [1, 2, 5, 10].map((m) => m * mag).find((s) => s >= step0);
  const ticks = [];
  for (let t = Math.ceil(lo / step) * step; t <= hi + step * 1e-9; t += step) ticks.push(+t.toPrecision(12));
  return { lo: Math.min(lo, ticks[0]), hi: Math.max(hi, ticks[ticks.length - 1]), ticks };
}
function plot(container, { title, xLabel, yLabel, series, bands = [], empty }) {
  container.textContent = '';
  container.append(el('h3', { text: title }));
  const points = series.flatMap((s) => s.points.filter((p) => p[0] != null && p[1] != null && isFinite(p[0]) && isFinite(p[1])));
  if (!points.length) { container.append(el('p', { class: 'empty', text: empty || 'No figures to plot.' })); return; }
  const W = 460, H = 280, L = 56, R = 12, T = 10, B = 40;
  const ys = points.map((p) => p[1]).concat(bands.flatMap((b) => [b.y0, b.y1]));
  const xs = niceTicks(Math.min(...points.map((p) => p[0])), Math.max(...points.map((p) => p[0])));
  const yt = niceTicks(Math.min(...ys), Math.max(...ys));
  const sx = (x) => L + (x - xs.lo) / (xs.hi - xs.lo) * (W - L - R);
  const sy = (y) => H - B - (y - yt.lo) / (yt.hi - yt.lo) * (H - T - B);
  const NS = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(NS, 'svg');
  svg.setAttribute('viewBox', `0 0 ${W} ${H}`);
  const add = (tag, attrs, text) => {
    const e = document.createElementNS(NS, tag);
    for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    svg.append(e);
    return e;
  };
  for (const b of bands) {
    add('rect', { class: 'band', x: L, width: W - L - R, y: sy(Math.max(b.y0, b.y1)), height: Math.abs(sy(b.y0) - sy(b.y1)) });
    add('text', { x: W - R - 4, y: sy(Math.max(b.y0, b.y1)) + 12, 'text-anchor': 'end' }, b.label);
  }
  for (const t of xs.ticks) { add('line', { class: 'grid', x1: sx(t), x2: sx(t), y1: T, y2: H - B }); add('text', { x: sx(t), y: H - B + 14, 'text-anchor': 'middle' }, String(t)); }
  for (const t of yt.ticks) { add('line', { class: 'grid', x1: L, x2: W - R, y1: sy(t), y2: sy(t) }); add('text', { x: L - 4, y: sy(t) + 4, 'text-anchor': 'end' }, String(t)); }
  add('line', { class: 'axis', x1: L, x2: W - R, y1: H - B, y2: H - B });
  add('line', { class: 'axis', x1: L, x2: L, y1: T, y2: H - B });
  add('text', { x: (L + W - R) / 2, y: H - 6, 'text-anchor': 'middle' }, xLabel);
  add('text', { x: 12, y: (T + H - B) / 2, transform: `rotate(-90 12 ${(T + H - B) / 2})`, 'text-anchor': 'middle' }, yLabel);
  for (const s of series) {
    let d = '';
    let pen = false;
    for (const [x, y] of s.points) {
      if (x == null || y == null || !isFinite(x) || !isFinite(y)) { pen = false; continue; }
      d += `${pen ? 'L' : 'M'}${sx(x).toFixed(1)},${sy(y).toFixed(1)}`;
      pen = true;
    }
    if (!d) continue;
    const path = add('path', { class: 'curve', d, stroke: s.color, 'data-series': s.name });
    if (s.dash) path.setAttribute('stroke-dasharray', s.dash);
    if (s.marks) for (const [x, y] of s.points) if (x != null && y != null) add('circle', { cx: sx(x), cy: sy(y), r: 3, fill: s.color });
  }
  container.append(svg);
  const legend = el('div', { class: 'legend' });
  for (const s of series) if (s.points.length) {
    const sw = el('span', { text: `${s.dash ? '┄' : '━'} ${s.name}` });
    sw.style.color = s.color;
    legend.append(sw);
  }
  container.append(legend);
}

// The runs drawn: the current one and those ticked in the session list.
function plottedRuns() {
  const runs = session.filter((r) => r.shown && r.result && get(r.result, K.finalDesign, K.fullThrottle));
  if (current && !runs.includes(current) && get(current.result, K.finalDesign, K.fullThrottle)) runs.unshift(current);
  return runs;
}
function rowsOf(entry) { return get(entry.result, K.finalDesign, K.fullThrottle, K.rows) || []; }
function curve(entry, name, x, y, dash) {
  return { name: `${name} ${entry.label.split(' ')[0]}`, color: COLORS[(entry.n - 1) % COLORS.length], dash,
    points: rowsOf(entry).map((r) => [x(r), y(r)]) };
}
function drawPlots() {
  const runs = plottedRuns();
  $('plots').hidden = !current;
  if (!current) return;
  const none = 'This run has no full-throttle table (NOPERF, or no design reported).';
  plot($('plot-thrust-drag'), { title: 'Thrust and drag against airspeed', xLabel: 'airspeed, mph', yLabel: 'lb', empty: none,
    series: runs.flatMap((e) => [curve(e, 'thrust', (r) => r[K.speed], (r) => r[K.thrust]),
      curve(e, 'drag', (r) => r[K.speed], (r) => r[K.drag], '6 4')]) });
  // Power required and available: the table's power columns when it has
  // them; otherwise the power of the drag and of the thrust at each speed.
  const hasPower = runs.some((e) => rowsOf(e).some((r) => K.powerRequired in r));
  const fps = (mph) => mph * 5280 / 3600;
  plot($('plot-power'), hasPower
    ? { title: 'Power required and available against airspeed', xLabel: 'airspeed, mph', yLabel: 'hp', empty: none,
      series: runs.flatMap((e) => [curve(e, 'required', (r) => r[K.speed], (r) => r[K.powerRequired], '6 4'),
        curve(e, 'available', (r) => r[K.speed], (r) => r[K.powerAvailable])]) }
    : { title: 'Power required (drag × speed) and available (thrust × speed)', xLabel: 'airspeed, mph', yLabel: 'thrust hp', empty: none,
      series: runs.flatMap((e) => [curve(e, 'required', (r) => r[K.speed], (r) => r[K.drag] * fps(r[K.speed]) / 550, '6 4'),
        curve(e, 'available', (r) => r[K.speed], (r) => r[K.thrust] * fps(r[K.speed]) / 550)]) });
  const rpmTable = get(current.result, K.inputs, 'RPMTAB') || [];
  const bands = rpmTable.length ? [{ y0: Math.min(...rpmTable), y1: Math.max(...rpmTable), label: 'engine range (RPMTAB)' }] : [];
  plot($('plot-rpm'), { title: 'Engine rpm against airspeed', xLabel: 'airspeed, mph', yLabel: 'engine rpm', bands, empty: none,
    series: runs.map((e) => curve(e, 'rpm', (r) => r[K.speed], (r) => r[K.engineRpm])) });
  plot($('plot-efficiency'), { title: 'Efficiency against advance ratio', xLabel: 'advance ratio J', yLabel: 'efficiency', empty: none,
    series: runs.flatMap((e) => [curve(e, 'efficiency', (r) => r[K.advanceRatio], (r) => r[K.efficiency]),
      curve(e, 'ideal', (r) => r[K.advanceRatio], (r) => r[K.idealEfficiency], '2 3')]) });
  plot($('plot-climb'), { title: 'Rate of climb against airspeed', xLabel: 'airspeed, mph', yLabel: 'ft/min',
    empty: 'No rate of climb: give WEIGHT for it.',
    series: runs.map((e) => curve(e, 'climb', (r) => r[K.speed], (r) => r[K.climb])) });
  drawBlade($('blade-drawing'), current);
}

// The blade seen from the front (its planform: chord against radius) and a
// few sections at their chord angles, from the station table and TOC.
function drawBlade(container, entry) {
  container.textContent = '';
  container.append(el('h3', { text: 'Blade: planform, and sections drawn schematically (flat face, TOC thickness)' }));
  const stations = get(entry.result, K.finalDesign, K.stations) || [];
  if (stations.length < 2) { container.append(el('p', { class: 'empty', text: 'No station table.' })); return; }
  const toc = get(entry.result, K.inputs, 'TOC') || [];
  const W = 460, H = 300, NS = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(NS, 'svg');
  svg.setAttribute('viewBox', `0 0 ${W} ${H}`);
  svg.id = 'blade-svg';
  const add = (tag, attrs, text) => {
    const e = document.createElementNS(NS, tag);
    for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    svg.append(e);
    return e;
  };
  const tip = Math.max(...stations.map((s) => s[K.radius]));
  const maxChord = Math.max(...stations.map((s) => s[K.chord]));
  const scale = Math.min((W - 40) / tip, 120 / maxChord);
  const x = (r) => 20 + r * scale, yc = 80;
  const upper = stations.map((s) => `${x(s[K.radius]).toFixed(1)},${(yc - s[K.chord] * scale / 2).toFixed(1)}`);
  const lower = stations.slice().reverse().map((s) => `${x(s[K.radius]).toFixed(1)},${(yc + s[K.chord] * scale / 2).toFixed(1)}`);
  add('path', { class: 'curve planform', d: `M${upper.join('L')}L${lower.join('L')}Z`, stroke: '#1f3a5f', fill: '#dbe6f3' });
  add('line', { class: 'axis', x1: 20, x2: x(tip), y1: yc, y2: yc, 'stroke-dasharray': '4 3' });
  add('text', { x: 20, y: 14 }, `planform, tip radius ${tip.toFixed(2)} in`);
  // Sections at about 30, 50, 75 and 95 % of the radius.
  const picks = [0.3, 0.5, 0.75, 0.95].map((f) => stations.reduce((a, b) =>
    Math.abs(b[K.fraction] - f) < Math.abs(a[K.fraction] - f) ? b : a));
  [...new Set(picks)].forEach((s, i) => {
    const cx = 60 + i * 110, cy = 230, c = s[K.chord] * scale * 0.8;
    const index = stations.indexOf(s);
    const t = (toc[index] || 0.12) * c;
    const a = -s[K.chordAngle] * Math.PI / 180;
    const pts = [];
    for (let k = 0; k <= 24; k++) {
      const u = k / 24, half = 2.6 * t * Math.sqrt(u) * (1 - u) * 0.5 + 0.001;
      pts.push([u * c - c / 2, -half]);
    }
    for (let k = 24; k >= 0; k--) pts.push([k / 24 * c - c / 2, 0]);
    const d = pts.map(([px, py], k) => `${k ? 'L' : 'M'}${(cx + px * Math.cos(a) - py * Math.sin(a)).toFixed(1)},${(cy + px * Math.sin(a) + py * Math.cos(a)).toFixed(1)}`).join('') + 'Z';
    add('path', { class: 'curve section', d, stroke: '#1f3a5f', fill: '#dbe6f3' });
    add('text', { x: cx, y: H - 8, 'text-anchor': 'middle' }, `r/R ${s[K.fraction].toFixed(2)}, ${s[K.chordAngle].toFixed(1)}°`);
  });
  container.append(svg);
}

// ---- Compare -----------------------------------------------------------------
function showSession() {
  const list = $('session-runs');
  list.textContent = '';
  for (const entry of session) {
    const box = el('input', { type: 'checkbox', id: `show-run-${entry.n}` });
    box.checked = entry.shown;
    box.onchange = () => { entry.shown = box.checked; drawPlots(); showCompareTable(); };
    const view = el('button', { type: 'button', text: 'show' });
    view.onclick = () => showRun(entry);
    list.append(el('div', { class: 'session-run' }, box, ' ', el('label', { for: box.id, text: entry.label }), ' ', view));
  }
  showCompareTable();
}
function keyFigures(result) {
  const f = get(result, K.finalDesign) || {};
  return [
    ['diameter, in', get(f, K.geometry, K.diameter)], ['pitch, in', get(f, K.geometry, K.pitch)],
    ['blades', get(f, K.geometry, K.blades)], ['propeller rpm', get(f, K.performance, K.propellerRpm)],
    ['speed, mph', get(f, K.performance, K.velocity)], ['efficiency', get(f, K.geometry, K.efficiency)],
    ['static rpm', get(f, K.staticCondition, K.propellerRpm)], ['static thrust, lb', get(f, K.staticCondition, K.thrust)],
    ['top speed, mph', get(f, K.fullThrottle, K.topSpeed)], ['merit', get(f, K.payoff, K.payoffValue)],
  ];
}
function showCompareTable() {
  const runs = session.filter((r) => r.shown);
  const box = $('compare-table');
  box.textContent = '';
  if (!runs.length) return;
  const table = el('table', { id: 'compare-figures' });
  table.append(el('tr', {}, el('th', { class: 'text', text: 'figure' }), ...runs.map((r) => el('th', { text: r.label }))));
  const figures = runs.map((r) => keyFigures(r.result));
  figures[0].forEach(([name], i) => table.append(el('tr', {}, el('th', { class: 'text', text: name }),
    ...figures.map((f) => el('td', { text: cell(f[i][1]) })))));
  box.append(table);
}

// ---- Sweep -------------------------------------------------------------------
async function sweep() {
  const name = $('sweep-input').value;
  const from = Number($('sweep-from').value), to = Number($('sweep-to').value);
  const count = Math.round(Number($('sweep-count').value));
  const message = $('sweep-message');
  message.hidden = true;
  if (!(count >= 3 && count <= 20) || !isFinite(from) || !isFinite(to) || from === to) {
    message.textContent = 'A sweep takes 3 to 20 values between two different numbers.';
    message.hidden = false;
    return;
  }
  const integer = inputsByName.get(name).type === 'integer';
  const values = Array.from({ length: count }, (_, i) => {
    const v = from + (to - from) * i / (count - 1);
    return integer ? Math.round(v) : +v.toPrecision(6);
  });
  let done = 0;
  $('sweep').disabled = true;
  startProgress(() => `Sweep of ${name}: ${done} of ${count} done…`);
  try {
    const results = await Promise.all(values.map((v) => runInput(formInput({ [name]: v })).then((s) => { done++; return s; })));
    const point = (f) => values.map((v, i) => [v, f(results[i].result)]);
    const final = (r, ...k) => get(r, K.finalDesign, ...k);
    const grid = $('sweep-plots');
    grid.textContent = '';
    const sweepPlots = [
      ['sweep-merit', 'Merit', (r) => final(r, K.payoff, K.payoffValue)],
      ['sweep-static-thrust', 'Static thrust, lb', (r) => final(r, K.staticCondition, K.thrust)],
      ['sweep-static-rpm', 'Static propeller rpm', (r) => final(r, K.staticCondition, K.propellerRpm)],
    ];
    for (const [id, label, f] of sweepPlots) {
      const box = el('div', { class: 'plot', id });
      grid.append(box);
      plot(box, { title: `${label} against ${name}`, xLabel: name, yLabel: label,
        series: [{ name: label, color: COLORS[0], marks: true, points: point(f) }] });
    }
    const failed = results.filter((s) => s.state !== 'done' || !final(s.result));
    if (failed.length) {
      message.textContent = `${failed.length} of ${count} runs reported no design: ` +
        [...new Set(failed.flatMap((s) => (s.input_errors || []).map((e) => e.message).concat(s.error ? [s.error] : [])))].join('\n');
      message.hidden = false;
    }
  } catch (e) {
    message.textContent = `The sweep could not be made: ${e.message}`;
    message.hidden = false;
  } finally {
    $('sweep').disabled = false;
    endProgress();
  }
}

// ---- Start -------------------------------------------------------------------
async function start() {
  if (!TOKEN) { showMessage('Open this page at the address helixor serve printed: it holds the session token.'); return; }
  try {
    schema = await api('/api/schema');
  } catch (e) { showMessage(`Cannot read the program's inputs: ${e.message}`); return; }
  const unitSelect = $('unit-system');
  for (const system of ['US', 'SI']) {
    const option = el('option', { value: system, text: system });
    // A system the program does not write yet is shown, not offered.
    if (!schema.unit_systems.includes(system)) { option.disabled = true; option.title = 'not written by the program yet'; }
    unitSelect.append(option);
  }
  unitSelect.value = UNITS.system;
  buildForm();
  const examples = await api('/api/examples');
  const select = $('examples');
  examples.forEach((example, i) => select.append(el('option', { value: String(i), text: example.name })));
  select.onchange = () => { if (select.value !== '') loadInput(examples[Number(select.value)].input); };
  $('load-file').onchange = async (event) => {
    const file = event.target.files[0];
    if (file) loadInput(await file.text());
    event.target.value = '';
  };
  $('save-input').onclick = () => {
    const a = el('a', { href: URL.createObjectURL(new Blob([formInput()], { type: 'text/plain' })), download: 'INPUT' });
    a.click();
    URL.revokeObjectURL(a.href);
  };
  $('run').onclick = run;
  $('sweep').onclick = sweep;
  document.body.dataset.ready = 'true';
}
start();
