async function showTheMovementsReport() {
  await until(() => document.getElementById('global-search'), 'the page');
  buttonNamed(document, 'Reports').click();
  const kind = await until(() => document.getElementById('report-kind'), 'the reports');
  choose(kind, 'Movements and changes over a period');
  choose(document.getElementById('report-period'), 'Chosen dates…');
  type(document.querySelector('input[aria-label="From"]'), '2026-01-01');
  type(document.querySelector('input[aria-label="To"]'), '2026-12-31');
  const subtitle = await until(() => text(document.querySelector('.report-output .subtitle')).includes('31 Dec 2026') &&
                                     text(document.querySelector('.report-output .subtitle')), 'the period');
  window.printPage('Movements');
  return subtitle;
}
