// The medicine cabinet: what was bought, what is left of each batch and what runs out of date.
import { appendChildren, h, field, headCell, select } from './dom.js';
import { openDialog } from './dialog.js';
import { formatDate } from '../rules/dates.js';
import { currencyOf, formatMoney } from '../rules/money.js';
import { DateField } from './date_field.js';
import { cabinetLines, expiringBatches, readPurchase } from '../rules/cabinet.js';
import { toCsv } from '../rules/csv.js';

const OTHER = '__other';
const CABINET_UNITS = ['ml', 'dose', 'tablet', 'tube', 'bolus', 'g'];

function savePurchaseForm(app, purchase, currency, f) {
  const farm = app.farm;
  const m = farm.medicinesById.get(f.medicine.value);
  const unreadable = [];
  const expiryIso = f.expiry.read(unreadable, 'expiry date');
  const boughtIso = f.date.read(unreadable, 'date bought');
  if (unreadable.length) return unreadable;
  const { errors, fields } = readPurchase({
    medicineId: m ? m.id : null, medicine: m ? m.name : f.name.value, supplier: f.supplier.value, batch: f.batch.value,
    expiry: expiryIso, quantity: f.quantity.value, unit: f.unit.value, date: boughtIso, price: f.price.value,
    notes: f.notes.value,
  });
  if (errors.length) return errors;
  farm.savePurchase({ ...fields, currency: currency.code, id: purchase ? purchase.id : undefined });
  app.notify(`Batch ${fields.batch} of ${fields.medicine} is in the cabinet.`);
  return null;
}

function openPurchaseForm(app, purchase = null) {
  const farm = app.farm;
  const p = purchase || { date: farm.today };
  const meds = farm.doc.medicines.filter((m) => !m.archived || m.id === p.medicineId)
    .sort((a, b) => a.name.localeCompare(b.name));
  const known = p.medicineId && farm.medicinesById.has(p.medicineId);
  const medicine = select([['', 'Choose a medicine…'], ...meds.map((m) => [m.id, m.name]), [OTHER, 'Not on the list…']],
    known ? p.medicineId : (p.medicine ? OTHER : ''), { name: 'medicineId' });
  const name = h('input', { name: 'medicine', value: p.medicineId ? '' : p.medicine || '' });
  const nameField = field('Medicine name', name);
  const input = (key, props = {}) => h('input', { name: key, value: p[key] ?? '', ...props });
  const supplier = input('supplier');
  const batch = input('batch');
  const expiry = new DateField({ name: 'expiry', value: p.expiry || '', today: farm.today, ahead: true });
  const quantity = input('quantity', { inputmode: 'decimal' });
  const unit = input('unit', { list: 'cabinet-units', placeholder: 'ml' });
  const date = new DateField({ name: 'date', value: p.date || '', today: farm.today });
  // A price is in the farm's currency when it is entered, and keeps that currency afterwards.
  const currency = currencyOf(p.currency || farm.doc.settings.currency);
  const price = input('price', { inputmode: 'decimal' });
  const notes = input('notes');
  const sync = () => {
    nameField.hidden = medicine.value !== OTHER;
    const m = farm.medicinesById.get(medicine.value);
    if (m && !unit.value) unit.value = m.doseUnit || '';
  };
  medicine.addEventListener('change', sync);
  sync();
  const inError = purchase ? h('button.link.danger', { type: 'button', onclick: () => {
    if (!window.confirm(`Mark batch ${purchase.batch} of ${purchase.medicine} as entered in error? It leaves the ` +
      'cabinet; treatments given from it keep their batch number.')) return;
    app.tellRefusal(farm.markPurchaseInError(purchase.id));
    dialog.close();
  } }, 'Entered in error') : null;
  const dialog = openDialog({
    title: purchase ? `Edit batch ${purchase.batch}` : 'Add a purchase',
    wide: true,
    extraButtons: inError ? [inError] : [],
    body: [
      h('datalist', { id: 'cabinet-units' }, CABINET_UNITS.map((x) => h('option', { value: x }))),
      h('div.row', field('Medicine', medicine), nameField),
      h('div.row', field('Supplier', supplier), date.labelled('Bought on')),
      h('div.row', field('Batch number', batch), expiry.labelled('Expiry date')),
      h('div.row.three', field('Quantity', quantity), field('Unit', unit, 'The unit that doses are given in'),
        field(`Price (${currency.symbol}, ${currency.code})`, price)),
      field('Notes', notes),
    ],
    onSubmit: () => savePurchaseForm(app, purchase, currency,
      { medicine, name, supplier, batch, expiry, quantity, unit, date, price, notes }),
  });
}

// The price as paid, in the currency it was entered in (the farm's for a purchase from before
// purchases kept one).
export function purchasePrice(purchase, farmCurrency) {
  return formatMoney(purchase.price, purchase.currency || farmCurrency);
}

// Dates are marked so that paper shows them as the screens do, and spreadsheets get YYYY-MM-DD.
export function cabinetColumns(farmCurrency) {
  const c = (title, value, extra = {}) => ({ title, value, print: true, ...extra });
  return [
    c('Medicine', (l) => l.purchase.medicine), c('Batch', (l) => l.purchase.batch, { nowrap: true, text: true }),
    c('Supplier', (l) => l.purchase.supplier), c('Bought', (l) => l.purchase.date, { nowrap: true, date: true }),
    c('Expiry', (l) => l.purchase.expiry, { nowrap: true, date: true }), c('Bought (quantity)', (l) => l.quantity),
    c('Used', (l) => l.used), c('Left', (l) => l.remaining), c('Unit', (l) => l.purchase.unit),
    c('Not counted', (l) => l.uncounted, { print: false }), c('Price', (l) => purchasePrice(l.purchase, farmCurrency)),
    c('State', (l) => l.state),
  ];
}

export function cabinetView(app, el) {
  const farm = app.farm;
  const lines = cabinetLines(farm.doc, farm.today);
  const soon = expiringBatches(farm.doc, farm.today);
  const exportCsv = async () => {
    const reply = await app.saveFile({
      filename: `${app.documentName('Medicine cabinet')}.csv`,
      content: toCsv(cabinetColumns(farm.doc.settings.currency), lines),
    });
    app.reportSaved(reply, 'The medicine cabinet list');
  };
  appendChildren(el,
    h('div.toolbar',
      h('h1', 'Medicine cabinet'),
      h('div.actions',
        h('button.primary', { type: 'button', onclick: () => openPurchaseForm(app) }, 'Add a purchase…'),
        h('button', { type: 'button', onclick: exportCsv }, 'Export CSV'),
        h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
    soon.length ? h('section.notice.warn.expiring', h('strong', 'Out of date or expiring soon: '),
      soon.map((b) => `${b.medicine} batch ${b.batch} (${b.remaining} ${b.unit} left), ` +
        `${b.expired ? 'expired' : 'expires'} ${formatDate(b.expiry)}`).join('; ')) : null,
    lines.length ? h('table.plain.cabinet-table',
      h('thead', h('tr', ['Medicine', 'Batch', 'Supplier', 'Bought', 'Expiry', 'Left', 'Price', 'State', '']
        .map((t) => headCell(t)))),
      h('tbody', lines.map((l) => h(`tr.state-${l.state.replace(/\s+/g, '-')}`,
        h('td', l.purchase.medicine), h('td', l.purchase.batch), h('td', l.purchase.supplier || ''),
        h('td.nw', formatDate(l.purchase.date)), h('td.nw', formatDate(l.purchase.expiry)),
        h('td', `${l.remaining} of ${l.quantity} ${l.purchase.unit}`, l.uncounted ? h('small.muted',
          ` (${l.uncounted} dose${l.uncounted === 1 ? '' : 's'} in another unit not counted)`) : null),
        h('td.nw', purchasePrice(l.purchase, farm.doc.settings.currency)),
        h('td.state', l.state),
        h('td', h('button.link', { type: 'button', onclick: () => openPurchaseForm(app, l.purchase) }, 'Edit'))))))
      : h('p.empty', 'The cabinet is empty. Add each medicine you buy with its batch and expiry: treatments can ' +
        'then take their batch from here, and the stock goes down as they are given.'));
  return {
    printDocument: () => app.printTable('Medicine cabinet', cabinetColumns(farm.doc.settings.currency), lines,
      `Stock on ${formatDate(farm.today)}`),
  };
}
