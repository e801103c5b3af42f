// "Milk at a milking": for a chosen milking (the next one by default), the animals in milk whose
// milk must be kept out of the tank and until when, and those whose milk may go in; printable.
import { DateField } from './date_field.js';
import { h, field, select } from './dom.js';
import { eggList, tankerList } from '../rules/tanker.js';
import { milkIsSold } from '../rules/milk_sold.js';
import { isNeverForFood } from '../rules/food_chain.js';
import { isOnRegister } from '../rules/schema.js';
import { animalLabel } from '../rules/tags.js';
import { escapeHtml } from '../core/print_html.js';
import { formatDate, isIsoDate, isoFromDayNumber } from '../rules/dates.js';
import { firstMilkingAtOrAfter, milkingName, milkingText, stampOf } from '../rules/milkings.js';
import { milkClearWhen, statusMilkClear } from '../rules/withdrawal_words.js';
import { foodsOf } from '../rules/treatment_entry.js';
import { batchLabel, batchesOnHolding } from '../rules/batches.js';

// Animals in milk: females on the register of a species whose milk is sold, that have given birth.
function animalsInMilk(farm) {
  const mothers = new Set(farm.doc.records.filter((r) => r.type === 'birth' && !r.deleted).map((r) => r.animalId));
  return farm.doc.animals.filter((a) => isOnRegister(a) && a.sex === 'female' && mothers.has(a.id)
    && milkIsSold(farm.doc.settings, a.species) && !isNeverForFood(a));
}

// The next milking from now, on the farm's day.
function nextMilkingNow(farm, minutes) {
  const now = new Date();
  return firstMilkingAtOrAfter(stampOf(farm.today, now.getHours() * 60 + now.getMinutes()), minutes);
}

function listAt(farm, milking) {
  const minutes = farm.milkingMinutes();
  return tankerList(animalsInMilk(farm), (id) => farm.recordsByAnimal.get(id) || [], milking, minutes);
}

// The layers on the register on `dayIso`: hens kept one by one, and batches kept as a count.
function eggsOn(farm, dayIso) {
  const lays = (species) => foodsOf(species).includes('eggs');
  const hens = farm.doc.animals.filter((a) => isOnRegister(a) && a.sex !== 'male' && lays(a.species))
    .map((a) => ({ label: animalLabel(a), status: farm.withdrawalOn(a.id, dayIso) }));
  const flocks = batchesOnHolding(farm.doc, dayIso).filter((b) => b.count > 0 && lays(b.batch.species))
    .map((b) => ({ label: batchLabel(b.batch, b.count), status: b.withdrawal }));
  return eggList([...hens, ...flocks], (x) => x.status);
}

function eggSection(farm, dayIso) {
  const list = eggsOn(farm, dayIso);
  if (!list.out.length && !list.in.length) return null;
  return h('section.egg-list',
    h('h2', `Eggs kept back on ${formatDate(dayIso)}: ${list.out.length}`),
    list.out.length ? h('ul.eggs-out', list.out.map(({ layer, status }) =>
      h('li', `${layer.label}: eggs clear from ${formatDate(status.eggsClear)}`))) : null,
    h('h2', `Eggs may be sold: ${list.in.length}`),
    h('ul.eggs-in', list.in.map((x) => h('li', x.label))));
}

const untilWords = (farm, status) => milkClearWhen(statusMilkClear(status, farm.milkingMinutes().length), formatDate);

export function tankerView(app, el) {
  const farm = app.farm;
  const minutes = farm.milkingMinutes();
  let milking = nextMilkingNow(farm, minutes);
  // The day as every other date of the app is typed and shown: the farmer's way, with its year.
  const day = new DateField({ name: 'tankerDay', value: isoFromDayNumber(milking.day), label: 'Day of the milking',
    today: farm.today, onChange: () => draw() });
  const which = select(minutes.map((m, i) => [String(i), milkingName(i, minutes.length) || 'Milking']),
    String(milking.index), { name: 'tankerMilking', 'aria-label': 'Which milking' });
  const body = h('div.tanker-list');
  const draw = () => {
    if (!isIsoDate(day.iso)) return;
    milking = firstMilkingAtOrAfter(stampOf(day.iso, minutes[Number(which.value)]), minutes);
    const list = listAt(farm, milking);
    body.replaceChildren(
      h('h2', `Keep out of the tank at ${milkingText(milking, minutes.length, formatDate)}: ${list.out.length}`),
      list.out.length ? h('table.plain.tanker-out', h('thead', h('tr', h('th', 'Animal'), h('th', 'Milk clear from'),
        h('th', 'Because of'))), h('tbody', list.out.map(({ animal, status }) => h('tr', h('td', animalLabel(animal)),
        h('td', untilWords(farm, status)), h('td', (status.milkCause || {}).medicine || '')))))
        : h('p.empty', 'No animal in milk is withheld.'),
      h('h2', `May go in the tank: ${list.in.length}`),
      h('ul.tanker-in', list.in.map((a) => h('li', animalLabel(a)))),
      // No hen withheld or clear that day: no eggs section at all.
      ...[eggSection(farm, day.iso)].filter(Boolean));
  };
  which.addEventListener('change', draw);
  el.append(h('div.toolbar', h('h1', 'Milk at a milking'),
    h('div.actions', h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
  h('div.row', day.labelled('Day'), field('Milking', which)), body);
  draw();
  return { printDocument: () => printTanker(app, milking) };
}

function printTanker(app, milking) {
  const farm = app.farm;
  const list = listAt(farm, milking);
  const out = list.out.map(({ animal, status }) => `<tr><td>${escapeHtml(animalLabel(animal))}</td>` +
    `<td>${escapeHtml(untilWords(farm, status))}</td>` +
    `<td>${escapeHtml((status.milkCause || {}).medicine || '')}</td></tr>`);
  const fit = list.in.map((a) => `<li>${escapeHtml(animalLabel(a))}</li>`).join('');
  const body = `<h2>Keep out of the tank (${list.out.length})</h2>\n<table><thead><tr><th>Animal</th>` +
    `<th>Milk clear from</th><th>Because of</th></tr></thead><tbody>${out.join('')}</tbody></table>\n` +
    `<h2>May go in the tank (${list.in.length})</h2>\n<ul>${fit}</ul>` +
    printedEggs(farm, isoFromDayNumber(milking.day));
  return app.printHtml('Milk at a milking', body, milkingText(milking, farm.milkingMinutes().length, formatDate));
}

function printedEggs(farm, dayIso) {
  const list = eggsOn(farm, dayIso);
  if (!list.out.length && !list.in.length) return '';
  const out = list.out.map(({ layer, status }) =>
    `<li>${escapeHtml(`${layer.label}: eggs clear from ${formatDate(status.eggsClear)}`)}</li>`).join('');
  return `\n<h2>Eggs kept back on ${escapeHtml(formatDate(dayIso))} (${list.out.length})</h2>\n<ul>${out}</ul>` +
    `\n<h2>Eggs may be sold (${list.in.length})</h2>\n` +
    `<ul>${list.in.map((x) => `<li>${escapeHtml(x.label)}</li>`).join('')}</ul>`;
}
