// A small element builder: h('button.primary', { onclick }, 'Save'). Text children are always set
// as text, never parsed as HTML, so what a farmer types can never turn into markup.
export function h(selector, props = {}, ...children) {
  const [tagAndId, ...classes] = selector.split('.');
  const [tag, id] = tagAndId.split('#');
  const el = document.createElement(tag || 'div');
  if (id) el.id = id;
  if (classes.length) el.className = classes.join(' ');
  if (props === null || typeof props !== 'object' || props instanceof Node || Array.isArray(props)) {
    children.unshift(props);
    props = {};
  }
  for (const [key, value] of Object.entries(props)) {
    if (value !== undefined && value !== null && value !== false) setProp(el, key, value);
  }
  append(el, children);
  return el;
}

// Handlers for on…, classes added, a dataset or style object merged, properties set as
// themselves, anything else an attribute.
function setProp(el, key, value) {
  if (key.startsWith('on') && typeof value === 'function') el.addEventListener(key.slice(2), value);
  else if (key === 'class') el.className += (el.className ? ' ' : '') + value;
  else if (key === 'dataset') Object.assign(el.dataset, value);
  else if (key === 'style' && typeof value === 'object') Object.assign(el.style, value);
  else if (key in el && typeof value !== 'string') el[key] = value;
  else if (key === 'value' || key === 'checked') el[key] = value;
  else el.setAttribute(key, value === true ? '' : String(value));
}

// Appends `children` to `el` as h() does: null, undefined and false are left out (a plain
// Element.append would write them as text), arrays are spread.
export function appendChildren(el, ...children) {
  append(el, children);
}

function append(el, children) {
  for (const child of children) {
    if (child === null || child === undefined || child === false) continue;
    if (Array.isArray(child)) append(el, child);
    else el.append(child instanceof Node ? child : String(child));
  }
}

// A button that looks like a link, for going somewhere rather than changing something.
export function linkButton(text, onclick) {
  return h('button.link', { type: 'button', onclick }, text);
}

// A column head; the column of each row's buttons has a name that only a screen reader says.
export function headCell(title, unnamed = 'Actions') {
  return h('th', title || h('span.visually-hidden', unnamed));
}

export function clear(el) {
  while (el.firstChild) el.firstChild.remove();
  return el;
}

let uid = 0;
export function uniqueId(prefix = 'f') {
  uid += 1;
  return `${prefix}-${uid}`;
}

// A labelled form field. `input` is an element; the label points at it.
export function field(labelText, input, hint) {
  if (!input.id) input.id = uniqueId();
  const hintEl = hint ? h('small.hint', { id: `${input.id}-hint` }, hint) : null;
  if (hintEl) input.setAttribute('aria-describedby', hintEl.id);
  return h('div.field', h('label', { for: input.id }, labelText), input, hintEl);
}

export function select(options, value, props = {}) {
  const el = h('select', props);
  for (const opt of options) {
    const [v, label] = Array.isArray(opt) ? opt : [opt, opt];
    el.append(h('option', { value: v }, label));
  }
  el.value = value ?? '';
  return el;
}
