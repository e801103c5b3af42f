// "Eggs on a day": for a chosen day (today by default), the layers (hens kept one by one and
// poultry batches) whose eggs must be kept back and until when, and those whose eggs may be sold;
// printable, like the tanker list for milk.
import { DateField } from './date_field.js';
import { h } from './dom.js';
import { eggList } from '../rules/egg_list.js';
import { laysEggs } from '../rules/treatment_entry.js';
import { isNeverForFood } from '../rules/food_chain.js';
import { isOnRegister } from '../rules/schema.js';
import { animalLabel } from '../rules/tags.js';
import { batchLabel, batchesOnHolding } from '../rules/batches.js';
import { escapeHtml } from '../core/print_html.js';
import { formatDate, isIsoDate } from '../rules/dates.js';

// The layers on the holding on `dayIso`, each with its label and its status that day. A hen out of
// the food chain for good (a pet) gives no eggs for sale.
export function layersOn(farm, dayIso) {
  const hens = farm.doc.animals.filter((a) => isOnRegister(a) && a.sex !== 'male' && laysEggs(a.species)
    && !isNeverForFood(a))
    .map((a) => ({ label: animalLabel(a), status: farm.withdrawalOn(a.id, dayIso) }));
  const flocks = batchesOnHolding(farm.doc, dayIso).filter((b) => laysEggs(b.batch.species))
    .map((b) => ({ label: batchLabel(b.batch, b.count), status: b.withdrawal }));
  return eggList([...hens, ...flocks], (x) => x.status);
}

const cause = (status) => (status.eggsCause || {}).medicine || '';

function drawList(list, dayIso) {
  if (!list.out.length && !list.in.length) return [h('p.empty', 'No laying birds are on the holding on this day.')];
  return [
    h('h2', `Keep back the eggs on ${formatDate(dayIso)}: ${list.out.length}`),
    list.out.length ? h('table.plain.eggs-out', h('thead', h('tr', h('th', 'Birds'), h('th', 'Eggs clear from'),
      h('th', 'Because of'))), h('tbody', list.out.map(({ layer, status }) => h('tr', h('td', layer.label),
      h('td', formatDate(status.eggsClear)), h('td', cause(status))))))
      : h('p.empty', 'No layer\'s eggs are kept back.'),
    h('h2', `Eggs may be sold: ${list.in.length}`),
    list.in.length ? h('ul.eggs-in', list.in.map((x) => h('li', x.label)))
      : h('p.empty', 'Every layer\'s eggs are kept back on this day.'),
  ];
}

export function eggView(app, el) {
  const farm = app.farm;
  const day = new DateField({ name: 'eggDay', value: farm.today, label: 'Day', today: farm.today,
    onChange: () => draw() });
  const body = h('div.egg-list');
  let shown = farm.today;
  const draw = () => {
    if (!isIsoDate(day.iso)) return;
    shown = day.iso;
    body.replaceChildren(...drawList(layersOn(farm, shown), shown));
  };
  el.append(h('div.toolbar', h('h1', 'Eggs on a day'),
    h('div.actions', h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
  h('div.row', day.labelled('Day')), body);
  draw();
  return { printDocument: () => printEggs(app, shown) };
}

function printEggs(app, dayIso) {
  const list = layersOn(app.farm, dayIso);
  const out = list.out.map(({ layer, status }) => `<tr><td>${escapeHtml(layer.label)}</td>` +
    `<td>${escapeHtml(formatDate(status.eggsClear))}</td><td>${escapeHtml(cause(status))}</td></tr>`).join('');
  const body = `<h2>Keep back the eggs (${list.out.length})</h2>\n<table><thead><tr><th>Birds</th>` +
    `<th>Eggs clear from</th><th>Because of</th></tr></thead><tbody>${out}</tbody></table>\n` +
    `<h2>Eggs may be sold (${list.in.length})</h2>\n` +
    `<ul>${list.in.map((x) => `<li>${escapeHtml(x.label)}</li>`).join('')}</ul>`;
  return app.printHtml('Eggs on a day', body, formatDate(dayIso));
}
