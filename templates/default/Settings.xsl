<?xml version="1.0" encoding="utf-8"?>
<!-- How the project was analysed: the General section of the data file. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>

  <xsl:template match="/">
    <xsl:call-template name="page">
      <xsl:with-param name="title" select="'Settings'"/>
      <xsl:with-param name="current" select="'Settings'"/>
      <xsl:with-param name="body">
        <h1>Settings</h1>
        <xsl:value-of select="$nl"/>
        <dl class="facts">
          <xsl:value-of select="$nl"/>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Project'"/><xsl:with-param name="value" select="$general/ProjectName"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Project file'"/><xsl:with-param name="value" select="$general/ProjectPath"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Source'"/><xsl:with-param name="value" select="$general/DirectSourceName"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Source file'"/><xsl:with-param name="value" select="$general/DirectSourcePath"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Main file'"/><xsl:with-param name="value" select="$general/MainPath"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Description'"/><xsl:with-param name="value" select="$general/Description"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Compiler'"/><xsl:with-param name="value" select="$general/Compiler"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Files parsed'"/><xsl:with-param name="value" select="$general/FilesParsed"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Kinds of files'"/><xsl:with-param name="value" select="$general/FilesParsedMode"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Output folder'"/><xsl:with-param name="value" select="$general/OutputFolder"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Templates folder'"/><xsl:with-param name="value" select="$general/TemplatesFolder"/></xsl:call-template>
          <xsl:call-template name="yes-no"><xsl:with-param name="label" select="'Default templates'"/><xsl:with-param name="value" select="$general/DefaultTemplates"/></xsl:call-template>
          <xsl:call-template name="yes-no"><xsl:with-param name="label" select="'Source code included'"/><xsl:with-param name="value" select="$general/IncludeSourceCode"/></xsl:call-template>
          <xsl:call-template name="yes-no"><xsl:with-param name="label" select="'XML documentation comments'"/><xsl:with-param name="value" select="$general/XMLComments"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Made by'"/><xsl:with-param name="value" select="concat($general/AppName, ' ', $general/AppVersion)"/></xsl:call-template>
          <xsl:call-template name="setting"><xsl:with-param name="label" select="'Made on'"/><xsl:with-param name="value" select="$general/DateTime"/></xsl:call-template>
        </dl>
        <xsl:value-of select="$nl"/>
        <xsl:call-template name="setting-list"><xsl:with-param name="heading" select="'Search folders'"/><xsl:with-param name="list" select="$general/SearchFolders"/></xsl:call-template>
        <xsl:call-template name="setting-list"><xsl:with-param name="heading" select="'Excluded search folders'"/><xsl:with-param name="list" select="$general/ExcludedSearchFolders"/></xsl:call-template>
        <xsl:call-template name="setting-list"><xsl:with-param name="heading" select="'Excluded files'"/><xsl:with-param name="list" select="$general/ExcludedFiles"/></xsl:call-template>
        <xsl:call-template name="setting-list"><xsl:with-param name="heading" select="'Folders whose identifiers are not documented'"/><xsl:with-param name="list" select="$general/ExcludedFolders"/></xsl:call-template>
        <xsl:call-template name="setting-list"><xsl:with-param name="heading" select="'Unit aliases'"/><xsl:with-param name="list" select="$general/UnitAliases"/></xsl:call-template>
        <xsl:call-template name="setting-list"><xsl:with-param name="heading" select="'Conditional symbols defined'"/><xsl:with-param name="list" select="$general/Directives"/></xsl:call-template>
        <xsl:call-template name="setting-list"><xsl:with-param name="heading" select="'Symbols the compiler predefines'"/><xsl:with-param name="list" select="$general/Predefined"/></xsl:call-template>
        <xsl:call-template name="setting-list"><xsl:with-param name="heading" select="'Namespaces'"/><xsl:with-param name="list" select="$general/NameSpaces"/></xsl:call-template>
        <xsl:call-template name="setting-list"><xsl:with-param name="heading" select="'Default namespaces'"/><xsl:with-param name="list" select="$general/DefaultNameSpaces"/></xsl:call-template>
        <xsl:call-template name="setting-list"><xsl:with-param name="heading" select="'Primary templates'"/><xsl:with-param name="list" select="$general/PrimaryTemplates"/></xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="setting">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:if test="normalize-space($value) != ''">
      <dt><xsl:value-of select="$label"/></dt><dd><xsl:value-of select="$value"/></dd>
      <xsl:value-of select="$nl"/>
    </xsl:if>
  </xsl:template>

  <xsl:template name="yes-no">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:if test="$value != ''">
      <dt><xsl:value-of select="$label"/></dt>
      <dd><xsl:choose><xsl:when test="$value = '1'">Yes</xsl:when><xsl:otherwise>No</xsl:otherwise></xsl:choose></dd>
      <xsl:value-of select="$nl"/>
    </xsl:if>
  </xsl:template>

  <!-- A list of the General section; present lists without entries say so. -->
  <xsl:template name="setting-list">
    <xsl:param name="heading"/>
    <xsl:param name="list"/>
    <xsl:if test="$list">
      <h2><xsl:value-of select="$heading"/></h2>
      <xsl:value-of select="$nl"/>
      <xsl:choose>
        <xsl:when test="$list/Item">
          <ul class="plain">
            <xsl:value-of select="$nl"/>
            <xsl:for-each select="$list/Item">
              <li><code><xsl:value-of select="."/></code></li>
              <xsl:value-of select="$nl"/>
            </xsl:for-each>
          </ul>
        </xsl:when>
        <xsl:otherwise><p class="muted">None.</p></xsl:otherwise>
      </xsl:choose>
      <xsl:value-of select="$nl"/>
    </xsl:if>
  </xsl:template>

</xsl:stylesheet>
